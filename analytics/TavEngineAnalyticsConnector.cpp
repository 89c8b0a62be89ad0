/*
 * Passes a broadcast report straight to the shared engine analytics service, within the same call.
 * Nothing waits for the backend client here, unlike in the GameAnalytics connector.
 */
#include "analytics/TavEngineAnalyticsConnector.h"

#include "analytics/EngineAnalyticsService.h"

namespace TarvoAnalytics {

std::string TavEngineAnalyticsConnector::ConnectorName() const {
  return std::string(EngineAnalyticsService::DisplayName);
}

void TavEngineAnalyticsConnector::InitializeConnector() { TavAnalyticsConnectorBase::InitializeConnector(); }

void TavEngineAnalyticsConnector::Report(const std::string& eventName, std::optional<float> valueToSum,
                                         const std::optional<AnalyticsParameters>& parameters) {
  TavAnalyticsConnectorBase::Report(eventName, valueToSum, parameters);
  Log().Debug(ConnectorName() + " sending new Custom Event");
  // valueToSum goes no further, while absent and empty parameters stay distinct.
  EngineAnalyticsService::Shared().CustomEvent(eventName, parameters);
}

}  // namespace TarvoAnalytics
