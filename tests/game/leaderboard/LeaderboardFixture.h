/*
 * Sets up the process-wide state the leaderboard reads, and gives tests short ways to build the
 * table, reach its rows, pass time and write the save. The constructor swaps in its own settings
 * store, and the destructor hands the former one back. BuildTable has to come before Frame, Rows
 * and RowsByHeight, which look through the table object it stores. Time moves when a test calls
 * Run or steps the runtime.
 */
#pragma once
// One leaderboard per test: fresh in-memory save with default player data, a virtual clock, the
// authored table template and a seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "foundation/log/TavLog.h"
#include "game/leaderboard/LeaderboardCompetitorElement.h"
#include "game/leaderboard/LeaderboardCompetitorsFrame.h"
#include "game/leaderboard/LeaderboardRandom.h"
#include "game/leaderboard/LeaderboardTableElement.h"
#include "game/leaderboard/RegisterLeaderboardComponents.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "tests/support/LogCapture.h"

namespace leaderboard_testing {

using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardCompetitorsFrame;
using Protokit::TarvoFakeLeaderboard::UI::LeaderboardCompetitorElement;
using Protokit::TarvoFakeLeaderboard::UI::LeaderboardTableElement;

struct LeaderboardFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 60.0;

  LeaderboardFixture() {
    // SetSettings returns the store it replaces; it is kept here so that the destructor can put it
    // back.
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    // The defaults must be in place before Initialize, which is handed these stats on the next
    // line.
    Game::Scripts::PlayerData::Stats() = Game::Scripts::PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(Game::Scripts::PlayerData::Stats());
    TarvoLog::TavLog::SetIsDebugModeOn(true);
    engine::RegisterUiComponents();
    Protokit::TarvoFakeLeaderboard::RegisterLeaderboardComponents();
    // Without the variable, assets are looked up below the working directory.
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source != nullptr ? source : ".") + "/assets");
    Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardRandom::Seed(20240611);
  }
  ~LeaderboardFixture() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    engine::SetSettings(std::move(previousSettings));
  }

  // The authored table; the test fails when it does not build.
  LeaderboardTableElement& BuildTable() {
    std::string error;
    engine::GameObject* root = engine::Assets::Instantiate("Templates/Leaderboard/LeaderboardTable", nullptr, &error);
    if (root == nullptr) {
      ADD_FAILURE() << error;
      // The return type is a reference, so there is nothing to hand back on failure; throwing ends
      // the test.
      throw std::runtime_error(error);
    }
    tableObject = root;
    return *root->GetComponent<LeaderboardTableElement>();
  }
  LeaderboardCompetitorsFrame& Frame() const {
    return *tableObject->GetComponentInChildren<LeaderboardCompetitorsFrame>();
  }
  // In the frame's array order, which stays the same while rows wrap on the screen.
  std::vector<LeaderboardCompetitorElement*> Rows() const {
    std::vector<LeaderboardCompetitorElement*> rows;
    for (const auto& row : Frame().CompetitorElements()) rows.push_back(row.Get());
    return rows;
  }
  // The rows as the screen shows them, top to bottom.
  std::vector<LeaderboardCompetitorElement*> RowsByHeight() const {
    auto rows = Rows();
    // A larger y is higher up, hence the descending order.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
      return a->SelfRectTransform()->AnchoredPosition().y > b->SelfRectTransform()->AnchoredPosition().y;
    });
    return rows;
  }
  void Run(double seconds, double frame = kFrame) {
    // Steps whole frames and rounds a broken count up. The 1e-9 absorbs the rounding of the summed
    // t, so Run(0.5) makes 30 frames and not 31.
    for (double t = 0; t < seconds - 1e-9; t += frame) runtime.Step(frame);
  }
  // Writes the save directly; the table takes it up at its next UpdateLeaderboard.
  static void Store(int league, int position) {
    auto& data = Game::Scripts::PlayerData::Instance();
    data.SetLeaderboardLeagueIndex(league);
    data.SetLeaderboardPosition(position);
  }
  static int StoredLeague() { return Game::Scripts::PlayerData::Instance().LeaderboardLeagueIndex(); }
  static int StoredPosition() { return Game::Scripts::PlayerData::Instance().LeaderboardPosition(); }

  // Declared first and so destroyed last, which lets it capture lines logged while the runtime is
  // torn down.
  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  // Null until BuildTable. Once a test destroys the object through the runtime, neither this
  // pointer nor the helpers that use it may be used.
  engine::GameObject* tableObject = nullptr;
};

}  // namespace leaderboard_testing
