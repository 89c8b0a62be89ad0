#include "app/Application.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "analytics/AnalyticsCallLog.h"
#include "analytics/RegisterAnalyticsComponents.h"
#include "app/DeveloperPages.h"
#include "app/FakeCursorHooks.h"
#include "app/FrameLoop.h"
#include "analytics/facebook/TavFacebookController.h"
#include "backend/attribution/RegisterAttributionComponents.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/live_tune/TavGmLiveTune.h"
#include "backend/progress/TavGmPlayerProgress.h"
#include "backend/reporting/TavGmReporting.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/debug_overlay/DebugOverlay.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/InstallDirectory.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsJson.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics_debug/PhysicsDebugView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/window/Presentation.h"
#include "foundation/log/TavLog.h"
#include "game/backend/GameBackendComponents.h"
#include "game/flow/GameFlowComponents.h"
#include "game/leaderboard/RegisterLeaderboardComponents.h"
#include "game/room/RoomComponents.h"
#include "game/runner/RunnerComponents.h"
#include "game/screens/RegisterScreenComponents.h"
#include "game/screens/RegisterScreenHelperComponents.h"
#include "game/debug/DebugConsoleOptions.h"
#include "navigation/RegisterNavigationComponents.h"
#include "navigation/common/RegisterCommonComponents.h"
#include "numbers/ErrorLog.h"

namespace app {
namespace {

// How long the quit path may wait for requests still in flight (a player closing the game does
// not want to wait for a slow backend).
constexpr double QuitFlushSeconds = 1.5;

// --assets wins; then an install's own assets beside the executable, so an installed or moved game
// plays what it was installed with; then the source tree it was built from (the engine's default).
std::string ChooseAssetsDirectory(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const std::filesystem::path installed = engine::InstalledShareDirectory("assets"); !installed.empty())
    return installed.string();
  return engine::Assets::Root();
}

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

// Headless runs have no window to minimise: SIGUSR1 sends the application to the background,
// SIGUSR2 brings it back. The latest signal wins; the frame loop applies it.
enum : int { NoLifecycleSignal = 0, PauseSignal = 1, ResumeSignal = 2 };
volatile std::sig_atomic_t g_lifecycleSignal = NoLifecycleSignal;

extern "C" void OnPauseSignal(int) { g_lifecycleSignal = PauseSignal; }
extern "C" void OnResumeSignal(int) { g_lifecycleSignal = ResumeSignal; }

// Like a phone: focus goes before the pause and comes back after the resume.
void ApplyLifecycleSignal(engine::Runtime& runtime) {
  const int pending = g_lifecycleSignal;
  if (pending == NoLifecycleSignal) return;
  g_lifecycleSignal = NoLifecycleSignal;
  const bool pause = pending == PauseSignal;
  if (pause == runtime.IsApplicationPaused()) return;
  if (pause) runtime.SetApplicationFocused(false);
  runtime.SetApplicationPaused(pause);
  if (!pause) runtime.SetApplicationFocused(true);
}

}  // namespace

void InstallSignalHandlers() {
  // A reader of our output that goes away (a closed terminal, "| head") must not kill the game
  // before its quit path: a failed write to standard error is only a lost line.
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction pause {};
  pause.sa_handler = OnPauseSignal;
  sigemptyset(&pause.sa_mask);
  sigaction(SIGUSR1, &pause, nullptr);
  struct sigaction resume {};
  resume.sa_handler = OnResumeSignal;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGUSR2, &resume, nullptr);
  // A launcher may start us with these blocked; a quit request must still reach the handler.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

namespace {

void WarnAboutAShortSecretKey() {
  using TarvoGM::TavGmBackendSettings;
  const std::size_t length = TavGmBackendSettings::Current().SecretKey.size();
  if (length >= TavGmBackendSettings::RecommendedSecretLength) return;
  engine::log::Warning(
      fmt::format("The backend secret key has {0} characters, fewer than the recommended {1}; set a "
                  "longer one in backend/gm-config.json or BOXWIND_GM_SECRET",
                  length, TavGmBackendSettings::RecommendedSecretLength));
}

std::filesystem::path SettingsPath() { return engine::DataDirectory() / "settings.db"; }

}  // namespace

Application::Application(Options options) : _options(std::move(options)) {}

Application::~Application() = default;

void Application::OpenDataDirectory() {
  if (!_options.dataDir.empty()) engine::SetDataDirectory(_options.dataDir);
  const auto logPath = engine::DataDirectory() / "boxwind.log";
  if (!engine::log::OpenFile(logPath.string()))
    engine::log::Warning(fmt::format("Cannot write the log file {}", logPath.string()));
  TarvoAnalytics::AnalyticsCallLog::Open(engine::DataDirectory() / "analytics.jsonl");
}

bool Application::OpenSettings() {
  engine::SetSettings(engine::SettingsStore::Open(SettingsPath()));
  const std::string& refused = engine::Settings().RefusedReason();
  if (refused.empty()) return true;
  // Starting with defaults would let the first save overwrite every value of the player's.
  engine::log::Error(fmt::format("The save {0} cannot be used ({1}); it is left as it is and the game stops",
                                 SettingsPath().string(), refused));
  return false;
}

bool Application::LoadFirstScene() {
  std::string error;
  if (engine::Assets::LoadScene(_options.scene, &error)) return true;
  std::error_code ec;
  if (!std::filesystem::is_directory(engine::Assets::Root(), ec))
    error += fmt::format(" (there is no assets directory at {0}: give --assets DIR)", engine::Assets::Root());
  engine::log::Error("The first scene did not load: " + error);
  return false;
}

namespace {

// Every module registers the component types its scenes and templates name.
void RegisterComponents() {
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::RegisterSplineComponents();
  TarvoNavigation::RegisterNavigationComponents();
  Game::TarvoTemplates::UI::Common::Scripts::RegisterCommonComponents();
  Game::Scripts::RegisterGameFlowComponents();
  Game::Scripts::RegisterScreenComponents();
  Game::Scripts::RegisterScreenHelperComponents();
  Game::Scripts::DebugConsoleOptions::Current().OnStartup();
  Game::Scripts::RegisterRoomComponents();
  Game::Scripts::RegisterRunnerComponents();
  Protokit::TarvoFakeLeaderboard::RegisterLeaderboardComponents();
  TarvoGM::TavGmReporting::InstallFactory();  // before the backend controller creates TavGm
  TarvoGM::TavGmLiveTune::InstallFactory();
  TarvoGM::TavGmPlayerProgress::InstallFactory();
  TarvoGames::RegisterGameBackendComponents();
  TarvoAnalytics::RegisterAnalyticsComponents();
  TarvoGMAppsFlyer::RegisterAttributionComponents();
}

}  // namespace

void Application::CreateRuntime(const engine::RuntimeOptions& runtimeOptions) {
  _runtime = std::make_unique<engine::Runtime>(runtimeOptions);
  engine::Runtime& runtime = *_runtime;
  runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [&runtime] {
    if (g_quitSignal != 0) runtime.Quit();
    ApplyLifecycleSignal(runtime);
  });
  // Like a phone engine, the settings are also written when the application goes to the background.
  runtime.ApplicationPaused().Subscribe([](bool paused) {
    if (paused) engine::Settings().Save();
  });
  // Backend answers arrive only while the frame loop advances the HTTP transfers.
  engine::net::HttpClient::AttachToFrameLoop(runtime);
}

void Application::OpenWindow() {
  if (_options.headless) {
    if (!_options.screenshotPath.empty())
      engine::log::Warning("--screenshot needs a window; no screenshot in a headless run");
    return;
  }
  engine::PresentationOptions presentationOptions;
  presentationOptions.screenshotPath = _options.screenshotPath;
  std::string windowError;
  _presentation = engine::Presentation::Start(*_runtime, presentationOptions, &windowError);
  if (!_presentation) {
    engine::log::Error("No window, running headless: " + windowError);
    return;
  }
  InstallFakeCursorHooks(_presentation->GetWindow());
  _runtime->Service<engine::PhysicsDebugView>();  // draws only while the world's debug drawing is on
  std::string overlayError;
  _overlay = engine::DebugOverlay::Attach(*_presentation, engine::DebugConsole::Shared(), &overlayError);
  if (!_overlay) engine::log::Warning("No debug console: " + overlayError);
}

void Application::OpenConsole() {
  AddDeveloperPages(*_runtime, engine::DebugConsole::Shared());
  if (!_options.console) return;
  if (!_overlay) engine::log::Warning("--console needs a window; the console is not shown");
  engine::DebugConsole::Shared().SetVisible(true);
}

void Application::CloseWindow() {
  _overlay.reset();  // it is hooked into the presentation
  RemoveFakeCursorHooks();
  _presentation.reset();  // the window goes before the runtime it is hooked into
}

std::optional<int> Application::Start() {
  std::string loopError;
  std::optional<FrameLoop> loop = FrameLoop::Prepare(_options, &loopError);
  if (!loop) {
    std::fprintf(stderr, "boxwind: %s\n", loopError.c_str());
    return static_cast<int>(ExitCode::Usage);
  }
  _loop = std::make_unique<FrameLoop>(std::move(*loop));
  _options.scene = _loop->Scene();
  OpenDataDirectory();
  engine::Device::SetAppInfo(BW_VERSION, BW_BUNDLE_ID);
  TarvoLog::TavLog::SetIsDebugModeOn(_options.debugLog);
  Halvek::FloatingPoint::ErrorLog::SetSink([](const std::string& line) { engine::log::Error(line); });
  engine::Assets::SetRoot(ChooseAssetsDirectory(_options.assetsDir));
  if (!_options.backendUrl.empty()) TarvoGM::TavGmBackendSettings::SetTrackerUrlOverride(_options.backendUrl);
  WarnAboutAShortSecretKey();
  if (!OpenSettings()) return ShutDown(ExitCode::SaveUnusable);

  CreateRuntime(_loop->RuntimeOptions());
  TarvoFacebook::TavFacebookController::Start();
  RegisterComponents();
  OpenWindow();
  OpenConsole();
  // Without its first scene the game has nothing to show or run: an empty frame loop would only
  // hide the error from whoever started it.
  if (!LoadFirstScene()) return ShutDown(ExitCode::FirstSceneFailed);
  engine::log::Info(fmt::format("Boxwind {} started", BW_VERSION));
  return std::nullopt;
}

int Application::Run() {
  if (const std::optional<int> failed = Start()) return *failed;
  const bool recorded = _loop->Run(*_runtime);  // runs the quit path before it returns
  return ShutDown(recorded ? ExitCode::Done : ExitCode::RecordingUnwritten);
}

int Application::Stop() {
  _runtime->RunQuitPath();
  return ShutDown(ExitCode::Done);
}

int Application::ShutDown(ExitCode code) {
  CloseWindow();
  // No frame runs after the quit path; a report it made would otherwise never leave.
  if (engine::net::HttpClient* client = _runtime ? _runtime->FindService<engine::net::HttpClient>() : nullptr)
    if (const std::size_t dropped = client->Flush(QuitFlushSeconds); dropped > 0)
      engine::log::Warning(fmt::format("{0} request(s) still in flight at quit are dropped", dropped));
  engine::Settings().Save();
  _runtime.reset();
  engine::log::Info(code == ExitCode::Done ? "Boxwind quit" : "Boxwind stopped at start-up");
  engine::log::OpenFile("");
  return static_cast<int>(code);
}

// Only reads: a dump that moved, created or rewrote the save would change what it reports on.
int PrintSave(const Options& options) {
  if (!options.dataDir.empty()) engine::SetDataDirectory(options.dataDir);
  const std::filesystem::path path = engine::DataDirectoryIfAny() / "settings.db";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) {
    std::puts("{}");  // no save yet
    return static_cast<int>(ExitCode::Done);
  }
  std::string error = ec ? ec.message() : std::string();
  std::unique_ptr<engine::SettingsStore> store = ec ? nullptr : engine::SettingsStore::OpenReadOnly(path, error);
  if (store == nullptr) {
    std::fprintf(stderr, "boxwind: --print-save: cannot read %s: %s\n", path.string().c_str(), error.c_str());
    return static_cast<int>(ExitCode::SaveUnusable);
  }
  std::puts(engine::ToJsonText(store->Entries(), 2).c_str());
  return static_cast<int>(ExitCode::Done);
}

}  // namespace app
