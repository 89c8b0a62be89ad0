#include "analytics/EngineAnalyticsService.h"

#include <fmt/format.h>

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
    if (text.size() > 1) text += ", ";
    text += key + ": " + DefaultText(value);
  }
  return text + "}";
}

}  // namespace

EngineAnalyticsService& EngineAnalyticsService::Shared() {
  static EngineAnalyticsService service;
  return service;
}

void EngineAnalyticsService::CustomEvent(std::string_view name, const std::optional<AnalyticsParameters>& parameters) {
  _events.push_back({std::string(name), parameters});
  Log().Debug(fmt::format("CustomEvent {} {}", name, Describe(parameters)));
}

void EngineAnalyticsService::Reset() { _events.clear(); }

}  // namespace TarvoAnalytics
