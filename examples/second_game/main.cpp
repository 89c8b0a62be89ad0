// Clicker: one screen, one button, a counter that survives restarts.
//
// Everything but the screen comes from the Boxwind service layer: the counter is a stat in the
// stat store, how much a click is worth is a remote setting ("clickValue", 1 by default), the
// backend controller registers the device and reports the session, and every click is an
// analytics event.
//   clicker [--headless] [--virtual-time] [--clicks N] [--quit-after SECONDS] [--data-dir DIR]
//           [--backend-url URL]
// --clicks presses the button N times through the pointer input, as a player's taps would.
// --virtual-time runs frames back to back on the engine's fixed-step clock (following real time
// only while a request is in flight), so a minute of play, with its session report, takes a moment.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "analytics/TavAnalyticsController.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/remote_settings/RemoteInt.h"
#include "backend/reporting/TavGmReporting.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/Presentation.h"
#include "game/stats/IntStat.h"
#include "game/stats/PlayerStats.h"

namespace {

struct Options {
  bool headless = false;
  bool virtualTime = false;
  int clicks = 0;
  double quitAfter = 0;
  std::string dataDir, backendUrl;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--headless") options.headless = true;
    else if (flag == "--virtual-time") options.virtualTime = true;
    else if (flag == "--clicks" && hasValue) options.clicks = std::atoi(argv[++i]);
    else if (flag == "--quit-after" && hasValue) options.quitAfter = std::atof(argv[++i]);
    else if (flag == "--data-dir" && hasValue) options.dataDir = argv[++i];
    else if (flag == "--backend-url" && hasValue) options.backendUrl = argv[++i];
    else return false;
  }
  return true;
}

// The screen: a counter text above a button in the middle.
struct Screen {
  engine::Text* counter = nullptr;
  engine::Button* button = nullptr;
};

Screen BuildScreen(engine::Runtime& runtime) {
  engine::GameObject& canvas = runtime.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& text = runtime.CreateObject("Counter", &canvas);
  text.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 120});
  auto& counter = text.AddComponent<engine::Text>();
  engine::GameObject& buttonObject = runtime.CreateObject("ClickButton", &canvas);
  buttonObject.AddComponent<engine::RectTransform>().SetSizeDelta({300, 120});
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  return {&counter, &button};
}

// A press and release over the button's centre, through the same path as a player's tap.
void Tap(const engine::Button& button) {
  const auto corners = engine::UiLayout::Of(button.GetGameObject()).ScreenCorners();
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  engine::PointerInput::Push({0, engine::PointerSample::Down, centre});
  engine::PointerInput::Push({0, engine::PointerSample::Up, centre});
}

void RunVirtual(engine::Runtime& runtime, double seconds) {
  while (!runtime.IsQuitRequested() && engine::Time::UnscaledTime() < seconds) {
    if (engine::net::HttpClient::Shared().InFlightCount() == 0) {
      runtime.Step(1.0 / 60.0);
      continue;
    }
    const auto before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runtime.Step(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
  }
  runtime.RunQuitPath();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: clicker [--headless] [--virtual-time] [--clicks N] [--quit-after S] [--data-dir DIR] [--backend-url URL]\n");
    return 2;
  }
  if (!options.dataDir.empty()) engine::SetDataDirectory(options.dataDir);
  if (!options.backendUrl.empty() && !TarvoGM::TavGmBackendSettings::SetTrackerUrlOverride(options.backendUrl))
    return 2;
  engine::SetSettings(engine::SettingsStore::Open(engine::DataDirectory() / "clicker.db"));

  const bool virtualTime = options.virtualTime && options.headless && options.quitAfter > 0;
  engine::Runtime runtime{
      {.clock = virtualTime ? engine::ClockMode::Virtual : engine::ClockMode::Real, .headless = options.headless}};
  engine::net::HttpClient::AttachToFrameLoop(runtime);
  TarvoGM::TavGmReporting::InstallFactory();  // session reporting, before the controller builds TavGm

  VelStats::StatDictionary stats;
  stats.Add("clicks", std::make_shared<VelStats::IntStat>(0, 1'000'000'000));
  VelStats::PlayerStats::Initialize(stats);
  TarvoGM::RemoteSettings::RemoteInt clickValue("clickValue", 1);

  engine::GameObject& services = runtime.CreateObject("Services");
  services.AddComponent<TarvoGM::TavGmControllerBase>();
  services.AddComponent<TarvoAnalytics::TavAnalyticsController>();
  Screen screen = BuildScreen(runtime);
  auto show = [&] { screen.counter->SetText("Clicks: " + std::to_string(VelStats::PlayerStats::Get<int>("clicks"))); };
  show();
  screen.button->OnClick().Subscribe([&] {
    VelStats::PlayerStats::Set<int>("clicks", VelStats::PlayerStats::Get<int>("clicks") + clickValue.Value());
    TarvoAnalytics::TavAnalyticsController::Report("Click", static_cast<float>(clickValue.Value()));
    show();
  });

  // The taps wait until the backend controller is ready, so the remote value is the one they use.
  int tapsLeft = options.clicks;
  runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [&] {
    if (tapsLeft > 0 && TarvoGM::TavGmControllerBase::IsInitialized()) {
      --tapsLeft;
      Tap(*screen.button);
    }
  });
  std::unique_ptr<engine::Presentation> window;
  if (!options.headless) window = engine::Presentation::Start(runtime, {}, nullptr);

  if (virtualTime) RunVirtual(runtime, options.quitAfter);
  else runtime.Run(options.quitAfter);
  window.reset();
  engine::Settings().Save();
  std::printf("registered: %s, player id %lld, clickValue %d, clicks %d\n",
              TarvoGM::TavGm::IsInitialized() ? "yes" : "no", static_cast<long long>(TarvoGM::TavGm::PlayerId()),
              clickValue.Value(), VelStats::PlayerStats::Get<int>("clicks"));
  return 0;
}
