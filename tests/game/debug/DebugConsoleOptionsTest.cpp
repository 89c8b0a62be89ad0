/*
 * Drives the debug console's options by category and name, and checks their effects on player
 * data, the settings store, analytics and the backend configuration. The fixture resets the static
 * player stats to their defaults, initialises the stat store with them, then lets the options
 * register on a fresh console. The last two tests also start a development server process and
 * initialise the backend against it; the others run without one. Options that quit only leave a
 * request on the runtime, which the tests read.
 */
#include "game/debug/DebugConsoleOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/reporting/TavGmReporting.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/platform/SettingsStore.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "game/stats/player/StatKeys.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using Game::Scripts::DebugConsoleOptions;
using Game::Scripts::PlayerData;
using TarvoAnalytics::AnalyticsParameters;
using TarvoAnalytics::EngineAnalyticsService;
using TarvoGM::TavGm;

class DebugConsoleOptionsTest : public analytics_test::AnalyticsTest {
 protected:
  DebugConsoleOptionsTest() {
    TarvoGM::TavGmReporting::InstallFactory();
    // Stats is static and would carry values over from an earlier test, so it is reset before the
    // stat store takes it.
    PlayerData::Stats() = PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(PlayerData::Stats());
    DebugConsoleOptions::Current().OnStartup(console);
  }
  static PlayerData& Data() { return PlayerData::Instance(); }

  engine::DebugConsole console;
};

TEST_F(DebugConsoleOptionsTest, PageListsEveryCategoryWithTheAbTestOptionsSorted) {
  // The lists are compared in order, so a moved category fails as well as a missing one.
  EXPECT_EQ(console.Categories(), (std::vector<std::string>{"Jenkins Informations", "Device Options", "Game Options",
                                                            "GamePlay", "AbTest", "AnalyticsTest", "Leaderboard"}));
  std::vector<std::string> abTest;
  for (const auto* option : console.Options("AbTest")) abTest.push_back(option->name);
  // The expected order is not alphabetical: ABTestId comes before ABTestGroup.
  EXPECT_EQ(abTest, (std::vector<std::string>{"ABTestId", "ABTestGroup", "Update AbTest", "Clear AbTest"}));
  EXPECT_EQ(console.Text("Jenkins Informations", "BuildParameters"),
            "Is Debug Mode: false\nIs Log Mode: false\nIs Local Mode: false\nIs App Bundle: True");
  EXPECT_EQ(console.Text("Jenkins Informations", "BuildNumber"), "49");
}

TEST_F(DebugConsoleOptionsTest, BeforeTheBackendAnswersThereIsNoIdentityAndNoLeaderboard) {
  EXPECT_EQ(console.Text("GamePlay", "PlayerId"), "Not Initialized yet.");
  EXPECT_EQ(console.Text("Leaderboard", "LeagueData"), "");
  EXPECT_EQ(console.Integer("AbTest", "ABTestId"), 0);
  EXPECT_TRUE(console.SetInteger("AbTest", "ABTestId", 5));  // dropped: no configuration yet
  EXPECT_EQ(console.Integer("AbTest", "ABTestId"), 0);
  EXPECT_TRUE(console.Invoke("AbTest", "Update AbTest"));  // no backend client: nothing happens
  EXPECT_FALSE(runtime.IsQuitRequested());
}

TEST_F(DebugConsoleOptionsTest, GameValuesAreTheSavedPlayerData) {
  struct Case {
    const char* category;
    const char* name;
    // Points to the getter, so that each case can check the console's write through PlayerData
    // itself.
    std::int32_t (PlayerData::*read)() const;
  };
  const Case cases[] = {
      {"GamePlay", "Level", &PlayerData::PlayerLevel},
      {"Leaderboard", "League", &PlayerData::LeaderboardLeagueIndex},
      {"Leaderboard", "PositionInTheLeague", &PlayerData::LeaderboardPosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(console.SetInteger(c.category, c.name, 3));
    // The inner parentheses are needed because a call binds tighter than the .* operator.
    EXPECT_EQ((Data().*c.read)(), 3);
    EXPECT_EQ(console.Integer(c.category, c.name), 3);
  }
}

TEST_F(DebugConsoleOptionsTest, AddMoneyAddsAHundredThousandAndSaturates) {
  Data().SetCurrencyAmount(250);
  ASSERT_TRUE(console.Invoke("Game Options", "AddMoney"));
  EXPECT_EQ(Data().CurrencyAmount(), 100250);
  // Ten below the limit of 2147483647, so adding 100000 would overflow a 32-bit integer; the
  // amount stops at the limit instead.
  Data().SetCurrencyAmount(std::numeric_limits<std::int32_t>::max() - 10);
  console.Invoke("Game Options", "AddMoney");
  EXPECT_EQ(Data().CurrencyAmount(), std::numeric_limits<std::int32_t>::max());
}

// What a tester sets in the console is what the next start loads: the save itself changes once the
// stat store writes (every 15 seconds, and when the application goes to the background).
TEST_F(DebugConsoleOptionsTest, LevelAndAddMoneyReachTheSave) {
  ASSERT_TRUE(console.SetInteger("GamePlay", "Level", 12));
  ASSERT_TRUE(console.Invoke("Game Options", "AddMoney"));
  VelStats::PlayerStats::OnPauseStateChanged(true);  // what going to the background does
  // Read from the settings store and not from PlayerData, which would show the new values even
  // without a write. The money is 100000 because the default balance is 0.
  EXPECT_EQ(engine::Settings().TryGetInt(std::string(Game::Scripts::StatKeys::PlayerLevel)), 12);
  EXPECT_EQ(engine::Settings().TryGetInt(std::string(Game::Scripts::StatKeys::CurrencyAmount)), 100000);
}

TEST_F(DebugConsoleOptionsTest, ClearSettingsStoreDeletesEverythingAndQuits) {
  // A key that is not a player stat shows that the clearing goes beyond the game's own values.
  engine::Settings().SetString("someKey", "someValue");
  ASSERT_TRUE(console.Invoke("Device Options", "ClearSettingsStore"));
  EXPECT_FALSE(engine::Settings().HasKey("someKey"));
  EXPECT_TRUE(runtime.IsQuitRequested());
}

TEST_F(DebugConsoleOptionsTest, TestEventsReachTheAnalyticsServices) {
  testing_support::DevServerProcess server;
  InitializeBackend(server);
  CreateController();
  // Drops whatever start-up recorded, so the two test events are at index 0 and 1.
  EngineAnalyticsService::Shared().Reset();

  console.Invoke("AnalyticsTest", "SendStringAndIntParameter");
  console.Invoke("AnalyticsTest", "SendOnlyStringParameter");

  const auto& events = EngineAnalyticsService::Shared().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Test Event 1");
  // The stored type counts too: 33 must arrive as a 32-bit integer, not as text.
  EXPECT_EQ(events[0].parameters,
            (AnalyticsParameters{{"TestKey1", std::string("TestValue1")}, {"TestKey2", std::int32_t{33}}}));
  EXPECT_EQ(events[1].name, "Test Event 2");
  EXPECT_EQ(events[1].parameters,
            (AnalyticsParameters{{"TestKey1", std::string("TestValue1")}, {"TestKey2", std::string("TestValue2")}}));
}

TEST_F(DebugConsoleOptionsTest, IdentityAndAbTestUpdateOnceTheBackendIsUp) {
  testing_support::DevServerProcess server;
  InitializeBackend(server);
  EXPECT_EQ(console.Text("GamePlay", "PlayerId"), std::to_string(TavGm::PlayerId()));
  EXPECT_EQ(console.Text("GamePlay", "ConnectedServer"), "GM : " + TavGm::TavGmTrackerUrl());

  // The setter that was dropped before the backend was up now reaches its configuration.
  ASSERT_TRUE(console.SetInteger("AbTest", "ABTestId", 7));
  ASSERT_TRUE(console.SetInteger("AbTest", "ABTestGroup", 2));
  EXPECT_EQ(TavGm::Config()->AbTestId(), 7);
  EXPECT_EQ(TavGm::Config()->AbTestGroup(), 2);
  // A marker to show that the update also empties the settings store.
  engine::Settings().SetString("someKey", "someValue");

  ASSERT_TRUE(console.Invoke("AbTest", "Update AbTest"));
  // Frames must run until the quit request arrives; the server's output is shown if it does not.
  ASSERT_TRUE(RunUntil([this] { return runtime.IsQuitRequested(); }, 20)) << server.Output();
  EXPECT_FALSE(engine::Settings().HasKey("someKey"));
}

}  // namespace
