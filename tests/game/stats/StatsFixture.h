#pragma once
// The stores are process-wide: each test gets its own in-memory settings store, fresh default
// player data, debug logging on (the store's lines are part of its behaviour) and a virtual clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "game/stats/player/PlayerData.h"
#include "tests/support/LogCapture.h"

namespace stats_testing {

struct StatsFixture : ::testing::Test {
  StatsFixture() {
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    Game::Scripts::PlayerData::Stats() = Game::Scripts::PlayerData::DefaultStats();
    TarvoLog::TavLog::SetIsDebugModeOn(true);
  }
  ~StatsFixture() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    engine::SetSettings(std::move(previousSettings));
  }

  static engine::SettingsStore& Settings() { return engine::Settings(); }
  static Game::Scripts::PlayerData& Data() { return Game::Scripts::PlayerData::Instance(); }

  static constexpr double kFrame = 0.1;

  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

}  // namespace stats_testing
