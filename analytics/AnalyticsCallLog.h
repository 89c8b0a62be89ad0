#pragma once
// analytics/AnalyticsCallLog.h — what the analytics services were sent, as a file to inspect.
//
// The services behind the connectors are our stand-ins and only record in memory; with a file
// open, each call they receive is also appended as one JSON line:
//   {"time": seconds since the run started, "connector": "GameAnalytics" | "EngineAnalytics",
//    "event": name, "parameters": {...}}
// The executable opens <data dir>/analytics.jsonl; without Open (tests, tools) nothing is written.
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace TarvoAnalytics {

class AnalyticsCallLog {
 public:
  static bool Open(const std::filesystem::path& path);  // appends; false (logged) when it cannot
  static void Close();
  static void Append(std::string_view connector, std::string_view event, const nlohmann::json& parameters);
};

}  // namespace TarvoAnalytics
