// What the analytics services receive also lands in a JSON-lines file, one line per call.
#include "analytics/AnalyticsCallLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/EngineAnalyticsService.h"
#include "analytics/GameAnalyticsSdk.h"
#include "engine/core/Runtime.h"

namespace {

using TarvoAnalytics::AnalyticsCallLog;
using TarvoAnalytics::AnalyticsParameters;

// Drives the two analytics services with AnalyticsCallLog open and reads the file back to check
// what was written. Calls made before Open and after Close must leave no trace, so four calls end
// as two lines. The services and the log are shared by the process, which is why the test closes
// the log and resets both services itself.
std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  // The parse throws on text that is not JSON, so a blank or half-written line fails the test and
  // is not skipped.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(AnalyticsCallLogTest, EachCallIsOneLineWithItsTimeConnectorEventAndTypedParameters) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "analytics-call-log.jsonl";
  // A run that stopped at an assertion leaves its file behind, and its lines would upset the count
  // below.
  std::filesystem::remove(path);
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  runtime.Step(1.5);

  TarvoAnalytics::EngineAnalyticsService::Shared().CustomEvent("NotWritten", std::nullopt);  // no file yet
  ASSERT_TRUE(AnalyticsCallLog::Open(path));
  TarvoAnalytics::EngineAnalyticsService::Shared().CustomEvent(
      "LevelEnd",
      AnalyticsParameters{
          {"level", 3}, {"won", true}, {"ratio", 0.5}, {"who", std::string("me")}, {"none", std::monostate{}}});
  TarvoAnalytics::GameAnalyticsSdk::Shared().NewDesignEvent("LevelEnd:level_3");
  AnalyticsCallLog::Close();
  TarvoAnalytics::GameAnalyticsSdk::Shared().NewDesignEvent("AfterClose");

  const std::vector<nlohmann::json> lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  // The whole object is compared, so an extra or missing key fails too. The time is the 1.5 s
  // stepped on the virtual clock, and the monostate value must arrive as null.
  EXPECT_EQ(lines[0],
            (nlohmann::json{
                {"time", 1.5},
                {"connector", "EngineAnalytics"},
                {"event", "LevelEnd"},
                {"parameters", {{"level", 3}, {"won", true}, {"ratio", 0.5}, {"who", "me"}, {"none", nullptr}}}}));
  EXPECT_EQ(lines[1]["connector"], "GameAnalytics");
  EXPECT_EQ(lines[1]["event"], "LevelEnd:level_3");
  TarvoAnalytics::EngineAnalyticsService::Shared().Reset();
  TarvoAnalytics::GameAnalyticsSdk::Shared().Reset();
  std::filesystem::remove(path);
}

}  // namespace
