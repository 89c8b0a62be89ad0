#pragma once
// The game screens on a virtual clock: fresh player data over an in-memory settings store, a
// canvas to put elements on, debug logging on, and helpers that step time by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "foundation/log/TavLog.h"
#include "game/leaderboard/RegisterLeaderboardComponents.h"
#include "game/screens/RegisterScreenComponents.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "navigation/RegisterNavigationComponents.h"
#include "tests/support/LogCapture.h"

namespace screens_test {

constexpr double kFrame = 0.01;

struct ScreensFixture : ::testing::Test {
  ScreensFixture() {
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    Game::Scripts::PlayerData::Stats() = Game::Scripts::PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(Game::Scripts::PlayerData::Stats());
    TarvoLog::TavLog::SetIsDebugModeOn(true);
    engine::RegisterUiComponents();
    TarvoNavigation::RegisterNavigationComponents();
    Game::Scripts::RegisterScreenComponents();
    // The authored panel hosts the leaderboard table.
    Protokit::TarvoFakeLeaderboard::RegisterLeaderboardComponents();
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    canvas = &runtime.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    runtime.Step(kFrame);
  }
  ~ScreensFixture() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    engine::SetSettings(std::move(previousSettings));
  }

  static Game::Scripts::PlayerData& Data() { return Game::Scripts::PlayerData::Instance(); }

  // Builds an object tree from an inline template under the canvas.
  engine::GameObject& Build(const nlohmann::json& node) {
    engine::Template source{"inline", node};
    std::string error;
    engine::GameObject* object = engine::Assets::Instantiate(source, canvas, &error);
    if (object == nullptr) throw std::runtime_error(error);
    return *object;
  }

  void Frames(int frames) { runtime.StepFrames(frames, kFrame); }
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  double Now() const { return engine::Time::GameTime(); }

  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject* canvas = nullptr;
};

}  // namespace screens_test
