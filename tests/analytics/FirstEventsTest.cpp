// The controller's own events: "FirstOpen" once per installation, "FirstLevelCompleted" once per
// device, with the flag of the older release carried over.
#include <gtest/gtest.h>

#include "analytics/TavAnalyticsController.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace analytics_test {
namespace {

using TarvoAnalytics::GameAnalyticsSdk;
using TarvoAnalytics::TavAnalyticsController;

using FirstEventsTest = AnalyticsTest;

// Follows the controller's own events through the stored settings, across simulated restarts.
// FirstOpen waits for the backend and reaches both services, whichever of backend and controller
// came up first. FirstLevelCompleted is reported by a static call and held back by a stored flag,
// so the settings must be prepared before the controller is created.
TEST_F(FirstEventsTest, FirstOpenIsSentOnTheFirstSessionOnlyAndAfterGameAnalyticsStarted) {
  testing_support::DevServerProcess server;
  CreateController();
  InitializeBackend(server);
  EXPECT_EQ(EngineEventNames(), std::vector<std::string>{"FirstOpen"});
  const auto& calls = GameAnalyticsSdk::Shared().Calls();
  // The call at index 0 is SetCustomId with the player id. What counts here is that Initialize
  // comes before the event.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1], "Initialize");
  EXPECT_EQ(calls[2], "NewDesignEvent(FirstOpen)");

  // The recorded calls do not survive Restart but the stored settings do, so empty lists
  // afterwards mean that nothing was sent again.
  Restart();
  CreateController();
  InitializeBackend(server);
  EXPECT_TRUE(EngineEventNames().empty());
  EXPECT_TRUE(DesignEvents().empty());
  EXPECT_TRUE(GameAnalyticsSdk::Shared().IsInitialized());
}

TEST_F(FirstEventsTest, FirstOpenWhenTheBackendWasReadyBeforeTheController) {
  testing_support::DevServerProcess server;
  InitializeBackend(server);
  CreateController();
  EXPECT_EQ(EngineEventNames(), std::vector<std::string>{"FirstOpen"});
  EXPECT_EQ(GameAnalyticsSdk::Shared().Calls().back(), "NewDesignEvent(FirstOpen)");
  EXPECT_EQ(GameAnalyticsSdk::Shared().Calls()[1], "Initialize");
}

TEST_F(FirstEventsTest, FirstLevelCompletedIsReportedOncePerDevice) {
  struct Case {
    const char* name;
    void (*prepare)();
    int reports;
  };
  // The older key suppresses the event even when stored as another kind, while the newer key
  // counts only when it is exactly 1. A stored 2 therefore still gives one report and is then
  // overwritten with 1.
  const Case cases[] = {
      {"fresh installation", [] {}, 1},
      {"older release flag", [] { engine::Settings().SetInt("facebookFirstLevelCompleted", 1); }, 0},
      {"older release flag of another kind", [] { engine::Settings().SetString("facebookFirstLevelCompleted", ""); },
       0},
      {"already reported", [] { engine::Settings().SetInt("gmFirstLevelCompleted", 1); }, 0},
      {"a value other than 1 is not set", [] { engine::Settings().SetInt("gmFirstLevelCompleted", 2); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    engine::Settings().DeleteAll();
    c.prepare();
    // Saved here so that the pending-changes check below sees only what the report itself left
    // unwritten.
    engine::Settings().Save();
    CreateController();

    TavAnalyticsController::ReportFirstLevelCompleted();
    TavAnalyticsController::ReportFirstLevelCompleted();
    // The count constructor builds the expected list: 1 gives one name, 0 an empty list, even
    // though the report was called twice.
    EXPECT_EQ(EngineEventNames(), std::vector<std::string>(static_cast<std::size_t>(c.reports), "FirstLevelCompleted"));
    EXPECT_EQ(engine::Settings().GetInt("gmFirstLevelCompleted", 0), 1);
    EXPECT_FALSE(engine::Settings().HasPendingChanges());  // written through at once

    Restart();
    CreateController();
    TavAnalyticsController::ReportFirstLevelCompleted();  // a later run
    EXPECT_TRUE(EngineEventNames().empty());
  }
}

}  // namespace
}  // namespace analytics_test
