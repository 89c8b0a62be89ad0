/*
 * Takes each custom event down three paths in turn: a copy kept in memory, a debug log line, and
 * an entry for the call log. Describe and ToJson prepare the parameters for the last two. Reset
 * clears only the copies in memory.
 */
#include "analytics/EngineAnalyticsService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsCallLog.h"
#include "foundation/log/TavLog.h"

namespace TarvoAnalytics {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("EngineAnalyticsService", TarvoLog::DebugLevels::Debug);
  return log;
}

std::string Describe(const std::optional<AnalyticsParameters>& parameters) {
  if (!parameters) return "no parameters";
  std::string text = "{";
  for (const auto& [key, value] : *parameters) {
    // Text longer than the opening brace means an entry is already written, so a separator is due.
    if (text.size() > 1) text += ", ";
    text += key + ": " + DefaultText(value);
  }
  return text + "}";
}

// Absent and empty parameters both give {}, and nlohmann's default object sorts its keys, so
// insertion order survives only in the record and the log text.
nlohmann::json ToJson(const std::optional<AnalyticsParameters>& parameters) {
  nlohmann::json object = nlohmann::json::object();
  if (!parameters) return object;
  for (const auto& [key, value] : *parameters)
    std::visit(
        [&, &name = key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) object[name] = nullptr;
          else object[name] = v;
        },
        value);
  return object;
}

}  // namespace

EngineAnalyticsService& EngineAnalyticsService::Shared() {
  static EngineAnalyticsService service;
  return service;
}

void EngineAnalyticsService::CustomEvent(std::string_view name, const std::optional<AnalyticsParameters>& parameters) {
  _events.push_back({std::string(name), parameters});
  Log().Debug(fmt::format("CustomEvent {} {}", name, Describe(parameters)));
  AnalyticsCallLog::Append("EngineAnalytics", name, ToJson(parameters));
}

void EngineAnalyticsService::Reset() { _events.clear(); }

}  // namespace TarvoAnalytics
