#include "app/Application.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsJson.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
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
}

void Application::OpenSettings() { engine::SetSettings(engine::SettingsStore::Open(SettingsPath())); }

void Application::LoadFirstScene() {
  std::string error;
  if (!engine::Assets::LoadScene("Scenes/Main", &error)) engine::log::Error("The first scene did not load: " + error);
}

int Application::Run() {
  OpenDataDirectory();
  engine::Device::SetAppInfo(BW_VERSION, BW_BUNDLE_ID);
  TarvoLog::TavLog::SetIsDebugModeOn(_options.debugLog);
  if (!_options.assetsDir.empty()) engine::Assets::SetRoot(_options.assetsDir);
  OpenSettings();
  InstallSignalHandlers();

  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.headless = _options.headless;
  _runtime = std::make_unique<engine::Runtime>(runtimeOptions);
  engine::Runtime& runtime = *_runtime;
  runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [&runtime] {
    if (g_quitSignal != 0) runtime.Quit();
  });
  // Like a phone engine, the settings are also written when the application goes to the background.
  runtime.ApplicationPaused().Subscribe([](bool paused) {
    if (paused) engine::Settings().Save();
  });

  LoadFirstScene();
  engine::log::Info(fmt::format("Boxwind {} started", BW_VERSION));
  runtime.Run(_options.quitAfterSeconds);  // runs the quit path before it returns
  engine::Settings().Save();
  _runtime.reset();
  engine::log::Info("Boxwind quit");
  engine::log::OpenFile("");
  return 0;
}

int PrintSave(const Options& options) {
  if (!options.dataDir.empty()) engine::SetDataDirectory(options.dataDir);
  if (!std::filesystem::exists(SettingsPath())) {
    std::puts("{}");
    return 0;
  }
  auto store = engine::SettingsStore::Open(SettingsPath());
  std::puts(engine::ToJsonText(store->Entries(), 2).c_str());
  return 0;
}

}  // namespace app
