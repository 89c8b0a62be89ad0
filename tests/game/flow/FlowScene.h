#pragma once
// A level-cycle scene built in code on a virtual clock: the panel manager with the loading, in-game
// and (optionally) game-over panels, the crossfade cover, the in-game controller with level names,
// and a game controller whose backend readiness the test decides. Level templates are small files
// in a temporary assets folder. Every step of the cycle is written to `events`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/log/TavLog.h"
#include "game/flow/CrossfadeBehaviour.h"
#include "game/flow/GameController.h"
#include "game/flow/GameFlowComponents.h"
#include "game/flow/InGameController.h"
#include "game/flow/LevelBehaviour.h"
#include "game/screens/GameOverPanelParams.h"
#include "game/screens/InGamePanel.h"
#include "game/screens/LoadingPanel.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "navigation/PanelManager.h"
#include "tests/support/LogCapture.h"

namespace flow_test {

namespace S = Game::Scripts;
namespace M = TarvoNavigation::Models;

constexpr double kFrame = 0.05;
constexpr float kFadeIn = 0.5f;
constexpr float kFadeOut = 0.5f;

// The backend is ready when the test says so.
class TestGameController : public S::GameController {
 public:
  std::function<void()> backendReady;
  // The next controller of the same run starts its game again (the flag belongs to the run).
  static void ForgetInitialized() { SetIsInitialized(false); }

 protected:
  void WaitForBackend(std::function<void()> ready) override { backendReady = std::move(ready); }
};

// A level that needs no play: it completes successfully a fixed time after it starts, so the cycle
// runs on its own.
class SelfCompletingLevel : public S::LevelBehaviour {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    LevelBehaviour::Initialize(std::move(onInitialized));
    Complete(true, _completeDelay);
  }
  void ReadFields(engine::FieldReader& fields) override {
    LevelBehaviour::ReadFields(fields);
    fields.Field("completeDelay", _completeDelay);
  }

 private:
  float _completeDelay = 3.0f;  // real seconds from the start to Completed(true)
};

// Keeps what it was opened with, so the test can play the player collecting the coins.
class FakeGameOverPanel : public M::PanelView {
 public:
  using PanelView::Open;
  void Open(M::PanelParamsPtr params) override {
    received = std::dynamic_pointer_cast<S::GameOverPanelParams>(params);
    PanelView::Open(std::move(params));
  }
  std::shared_ptr<S::GameOverPanelParams> received;
};

struct FlowScene : ::testing::Test {
  FlowScene() {
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    S::PlayerData::Stats() = S::PlayerData::DefaultStats();
    S::RegisterGameFlowComponents();
    engine::ComponentRegistry::Register<SelfCompletingLevel>("SelfCompletingLevel");
    TarvoLog::TavLog::SetIsDebugModeOn(true);
    // A directory of its own: ctest runs the cases of this binary as parallel processes.
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-flow-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) assets = pattern;
    std::filesystem::create_directories(assets / "Levels");
    engine::Assets::SetRoot(assets.string());
    engine::Assets::ClearCache();
    for (const char* name : {"a", "b", "c"}) WriteLevel(name, 2.0f);

    logListener = engine::log::AddListener([this](engine::log::Channel, std::string_view line) {
      for (const char* marker : {"Begin TRANSITION", "End TRANSITION", "GameoverPanel"})
        if (line == marker) Record(marker);
    });
    connections.push_back(engine::Connect(S::LevelBehaviour::Started(), [this] { Record("Started"); }));
    connections.push_back(engine::Connect(S::LevelBehaviour::Completed(),
                                          [this](bool ok) { Record(ok ? "Completed(true)" : "Completed(false)"); }));
    connections.push_back(engine::Connect(S::InGameController::GameStarted(), [this] { Record("GameStarted"); }));
    connections.push_back(engine::Connect(S::InGameController::GameEnded(),
                                          [this](bool ok) { Record(ok ? "GameEnded(true)" : "GameEnded(false)"); }));

    engine::GameObject& ui = runtime.CreateObject("UI");
    ui.AddComponent<engine::Canvas>();
    panelsObject = &runtime.CreateObject("Panels", &ui);
    panels = &panelsObject->AddComponent<TarvoNavigation::PanelManager>();
    AddView<S::LoadingPanel>("LoadingPanel");
    inGamePanel = &AddView<S::InGamePanel>("InGamePanel");

    engine::GameObject& coverCanvas = runtime.CreateObject("CoverCanvas");
    coverCanvas.AddComponent<engine::Canvas>().SetSortingOrder(100);
    coverObject = &runtime.CreateObject("Cover", &coverCanvas);
    coverImage = &coverObject->AddComponent<engine::Image>();
    coverImage->SetColor({0.1f, 0.1f, 0.2f, 1.0f});
    cover = &coverObject->AddComponent<S::CrossfadeBehaviour>();
    cover->CrossfadeIn = kFadeIn;
    cover->CrossfadeOut = kFadeOut;

    inGame = &runtime.CreateObject("InGameController").AddComponent<S::InGameController>();
    inGame->SetLevels({"a", "b", "c"});
    runtime.Step(kFrame);  // Start of the managers
  }

  ~FlowScene() override {
    connections.clear();
    engine::log::RemoveListener(logListener);
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    engine::SetSettings(std::move(previousSettings));
    std::error_code ignored;
    std::filesystem::remove_all(assets, ignored);
  }

  template <class T>
  T& AddView(const std::string& type) {
    engine::GameObject& object = runtime.CreateObject(type, panelsObject);
    object.SetActive(false);
    T& view = object.AddComponent<T>();
    panels->AddDefinition(type, view);
    return view;
  }

  void WriteLevel(const std::string& name, float completeDelay) {
    std::ofstream(assets / "Levels" / ("Level_" + name + ".json")) << fmt::format(
        R"({{"name": "Level {0}", "components": [{{"type": "SelfCompletingLevel", "completeDelay": {1}}}]}})", name,
        completeDelay);
  }

  // Creates the game controller (start-up runs) and, unless told otherwise, makes the backend ready.
  TestGameController& StartGame(bool backendReady = true) {
    game = &runtime.CreateObject("GameController").AddComponent<TestGameController>();
    if (backendReady) MakeBackendReady();
    return *game;
  }
  void MakeBackendReady() {
    ASSERT_TRUE(game->backendReady) << "the game controller did not wait for the backend";
    std::exchange(game->backendReady, nullptr)();
  }

  // For tests that never start the game controller, which is what loads the stats.
  static void LoadStats() { VelStats::PlayerStats::Initialize(S::PlayerData::Stats()); }
  void Record(const std::string& what) {
    events.push_back(what);
    times.push_back(engine::Time::UnscaledTime());
  }
  void ClearEvents() {
    events.clear();
    times.clear();
  }
  // Seconds between the first records of two events (-1 when one is missing).
  double Between(const std::string& first, const std::string& second) const {
    auto at = [&](const std::string& what) {
      for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == what) return times[i];
      return -1.0e9;
    };
    return at(second) - at(first);
  }
  std::string ActivePanel() const { return panels->ActiveView() ? panels->ActiveView()->ContentType : ""; }
  std::string LevelName() const {
    S::LevelBehaviour* level = inGame->CurrentLevel();
    return level ? level->GetGameObject().Name() : "";
  }
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  // Frames until the condition holds, as seconds of virtual time; -1 when it never did.
  template <class F>
  double SecondsUntil(F condition, double limit = 30) {
    for (double t = 0; t <= limit; t += kFrame) {
      if (condition()) return t;
      runtime.Step(kFrame);
    }
    return -1;
  }
  static S::PlayerData& Player() { return S::PlayerData::Instance(); }

  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  std::filesystem::path assets;
  std::vector<std::string> events;
  std::vector<double> times;
  std::vector<engine::Connection> connections;
  int logListener = 0;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject* panelsObject = nullptr;
  TarvoNavigation::PanelManager* panels = nullptr;
  S::InGamePanel* inGamePanel = nullptr;
  engine::GameObject* coverObject = nullptr;
  engine::Image* coverImage = nullptr;
  S::CrossfadeBehaviour* cover = nullptr;
  S::InGameController* inGame = nullptr;
  TestGameController* game = nullptr;
};

}  // namespace flow_test
