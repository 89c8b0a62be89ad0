#pragma once
// analytics/SupportedAnalyticsTools.h — the analytics services that have a connector.
#include <cstdint>

namespace TarvoAnalytics {

enum class SupportedAnalyticsTools : std::int32_t {
  GameAnalytics = 0,
  EngineAnalytics = 1,
};

}  // namespace TarvoAnalytics
