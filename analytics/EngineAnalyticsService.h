#pragma once
// analytics/EngineAnalyticsService.h — the engine's own analytics service: custom events with a
// name and an optional parameter dictionary.
//
// This engine sends nothing over the network for analytics: the service records every custom
// event it receives, in order, and writes it to the log at debug level. Tests and the debug console
// read the record. One instance per process.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/AnalyticsParameters.h"

namespace TarvoAnalytics {

class EngineAnalyticsService {
 public:
  static constexpr std::string_view DisplayName = "Engine Analytics";

  struct CustomEventRecord {
    std::string name;
    std::optional<AnalyticsParameters> parameters;  // absent when the caller passed none
  };

  static EngineAnalyticsService& Shared();

  void CustomEvent(std::string_view name, const std::optional<AnalyticsParameters>& parameters);

  const std::vector<CustomEventRecord>& Events() const { return _events; }
  void Reset();  // forgets everything received (tests only)

 private:
  std::vector<CustomEventRecord> _events;
};

}  // namespace TarvoAnalytics
