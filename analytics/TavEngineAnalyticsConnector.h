#pragma once
// analytics/TavEngineAnalyticsConnector.h — forwards every report to the engine's analytics
// service as a custom event, at once and unchanged.
#include "analytics/TavAnalyticsConnectorBase.h"

namespace TarvoAnalytics {

class TavEngineAnalyticsConnector final : public TavAnalyticsConnectorBase {
 public:
  TavEngineAnalyticsConnector() = default;

  std::string ConnectorName() const override;
  void InitializeConnector() override;
  void Report(const std::string& eventName, std::optional<float> valueToSum,
              const std::optional<AnalyticsParameters>& parameters) override;
};

}  // namespace TarvoAnalytics
