// One report reaches the engine's analytics service unchanged and GameAnalytics as a design event.
#include "analytics/TavAnalyticsController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analytics/SupportedAnalyticsTools.h"
#include "analytics/TavAnalyticsConnectorBase.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace analytics_test {
namespace {

using TarvoAnalytics::AnalyticsParameters;
using TarvoAnalytics::EngineAnalyticsService;
using TarvoAnalytics::GameAnalyticsSdk;
using TarvoAnalytics::SupportedAnalyticsTools;
using TarvoAnalytics::TavAnalyticsController;

// Sends reports through the static TavAnalyticsController::Report and compares what the two
// connectors pass on. The engine's service gets name and parameters at once and unchanged, while
// GameAnalytics gets a flattened id and only after the backend is initialized. Until then its
// reports wait in order, and they are lost if the controller is destroyed first. The order of
// InitializeBackend and CreateController in each test therefore decides which path is exercised.
constexpr const char* EmptyDictionaryLine =
    "You have tried to send an event with empty parameters dictionary in E event.";

using TavAnalyticsControllerTest = AnalyticsTest;

TEST_F(TavAnalyticsControllerTest, ReportReachesBothConnectorsWithTheirOwnTranslation) {
  struct Case {
    const char* name;
    std::optional<AnalyticsParameters> parameters;
    std::string designEventId;
    bool emptyDictionaryLine;
  };
  // An id is the event name followed by :key_value for up to four parameters, so k1=5 and k2=w
  // give E:k1_5:k2_w. A value of no kind leaves its key with a bare underscore. An empty
  // dictionary and a missing one give the same id, and only the empty one is logged.
  const Case cases[] = {
      {"two parameters", AnalyticsParameters{{"k1", 5}, {"k2", std::string("w")}}, "E:k1_5:k2_w", false},
      {"six parameters use the first four",
       AnalyticsParameters{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}}, "E:a_1:b_2:c_3:d_4", false},
      {"value kinds", AnalyticsParameters{{"on", true}, {"x", 1.5f}, {"none", std::monostate{}}},
       "E:on_True:x_1.5:none_", false},
      {"empty dictionary", AnalyticsParameters{}, "E", true},
      {"no dictionary", std::nullopt, "E", false},
  };
  testing_support::DevServerProcess server;
  // With the backend ready first, each report below reaches GameAnalytics within the call, with
  // nothing to wait for.
  InitializeBackend(server);
  CreateController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops FirstOpen and the calls of the case before, since the checks below expect exactly one
    // event in each service.
    GameAnalyticsSdk::Shared().Reset();
    EngineAnalyticsService::Shared().Reset();
    logs.lines.clear();

    TavAnalyticsController::Report("E", 2.5f, c.parameters);

    ASSERT_EQ(EngineAnalyticsService::Shared().Events().size(), 1u);
    EXPECT_EQ(EngineAnalyticsService::Shared().Events()[0].name, "E");
    // Compares optionals, so a missing dictionary must not arrive as an empty one, and all six
    // parameters must arrive although the design event uses four.
    EXPECT_EQ(EngineAnalyticsService::Shared().Events()[0].parameters, c.parameters);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{c.designEventId});
    EXPECT_EQ(logs.Contains(EmptyDictionaryLine), c.emptyDictionaryLine);
  }
}

TEST_F(TavAnalyticsControllerTest, EngineConnectorHearsFirstAndBothLogTheirStart) {
  auto& controller = CreateController();
  ASSERT_NE(controller.Connector(SupportedAnalyticsTools::EngineAnalytics), nullptr);
  ASSERT_NE(controller.Connector(SupportedAnalyticsTools::GameAnalytics), nullptr);
  EXPECT_EQ(controller.Connector(SupportedAnalyticsTools::GameAnalytics)->ConnectorName(), "Game Analytics");
  EXPECT_EQ(controller.Connector(SupportedAnalyticsTools::EngineAnalytics)->ConnectorName(), "Engine Analytics");

  std::vector<std::string> order;
  // Other start-up lines are passed over, and only the relative order of the two connector lines
  // is checked.
  for (const auto& [channel, line] : logs.lines) {
    if (line.find("Connector for ") != std::string::npos) order.push_back(line);
  }
  ASSERT_EQ(order.size(), 2u);
  EXPECT_NE(order[0].find("Connector for Engine Analytics initializing."), std::string::npos);
  EXPECT_NE(order[1].find("Connector for Game Analytics initializing."), std::string::npos);
  EXPECT_TRUE(logs.Contains("Game Analytics Connector listening..."));
  EXPECT_TRUE(logs.Contains("Waiting for Vodi Diruze to initialize."));
}

TEST_F(TavAnalyticsControllerTest, GameAnalyticsWaitsForTheBackendAndKeepsTheOrder) {
  testing_support::DevServerProcess server;
  CreateController();
  TavAnalyticsController::Report("A");
  TavAnalyticsController::Report("B", std::nullopt, AnalyticsParameters{{"level", 2}});

  EXPECT_EQ(EngineEventNames(), (std::vector<std::string>{"A", "B"}));  // at once; "FirstOpen" waits for the backend
  EXPECT_TRUE(GameAnalyticsSdk::Shared().Calls().empty());

  InitializeBackend(server);
  // Read only after the backend is initialized, because the expected SetCustomId call has to carry
  // the id in force by then.
  const std::string playerId = std::to_string(TarvoGM::TavGm::PlayerId());
  // FirstOpen goes ahead of A and B although both were reported earlier; those two keep their own
  // order.
  EXPECT_EQ(GameAnalyticsSdk::Shared().Calls(),
            (std::vector<std::string>{"SetCustomId(" + playerId + ")", "Initialize", "NewDesignEvent(FirstOpen)",
                                      "NewDesignEvent(A)", "NewDesignEvent(B:level_2)"}));
  EXPECT_TRUE(logs.Contains("Vodi Diruze initialized. Initializing the SDK."));
  EXPECT_TRUE(logs.Contains("Starting  to initialize the SDK"));
}

TEST_F(TavAnalyticsControllerTest, ReportsWithoutAListeningControllerAreDropped) {
  TavAnalyticsController::Report("BeforeStart");
  EXPECT_TRUE(EngineAnalyticsService::Shared().Events().empty());

  // Reports still waiting for the backend when the controller goes must not reach a dead connector.
  testing_support::DevServerProcess server;
  CreateController();
  TavAnalyticsController::Report("Waiting");
  DestroyController();
  TavAnalyticsController::Report("AfterDestroy");
  // Initializing the backend is what would release the waiting report, so it has to happen after
  // the controller is gone for the check to mean anything.
  InitializeBackend(server);

  EXPECT_EQ(EngineEventNames(), std::vector<std::string>{"Waiting"});
  EXPECT_TRUE(GameAnalyticsSdk::Shared().Calls().empty());
}

TEST_F(TavAnalyticsControllerTest, ASecondControllerIsRemovedAndReportsArriveOnce) {
  CreateController();
  engine::GameObject& duplicate = runtime.CreateObject("Duplicate");
  duplicate.AddComponent<TavAnalyticsController>();
  // Lets the game run briefly with the duplicate in place before reporting. If both controllers
  // were still listening, the engine's service would hold Once twice.
  runtime.Step(0.02);
  TavAnalyticsController::Report("Once");
  EXPECT_EQ(EngineEventNames(), std::vector<std::string>{"Once"});
}

}  // namespace
}  // namespace analytics_test
