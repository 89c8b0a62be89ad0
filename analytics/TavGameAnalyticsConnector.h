#pragma once
// analytics/TavGameAnalyticsConnector.h — turns reports into GameAnalytics design events.
//
// The service identifies the player by the backend's player id, so the SDK is initialized only
// once the backend client is, and every report waits for that too (held in order by the backend
// client's deferral).
//
// Event id: the event name, then ":" + key + "_" + value text for each of the first four
// parameters in their order, the five-part limit of the service's event hierarchy. An empty
// parameter dictionary is reported as a likely mistake and the bare name is sent.
#include "analytics/TavAnalyticsConnectorBase.h"

namespace TarvoAnalytics {

class TavGameAnalyticsConnector final : public TavAnalyticsConnectorBase {
 public:
  static constexpr std::size_t MaxParametersInEventId = 4;

  TavGameAnalyticsConnector() = default;

  std::string ConnectorName() const override;
  void InitializeConnector() override;
  void Report(const std::string& eventName, std::optional<float> valueToSum,
              const std::optional<AnalyticsParameters>& parameters) override;

 private:
  static std::string EventId(const std::string& eventName, const std::optional<AnalyticsParameters>& parameters);
};

}  // namespace TarvoAnalytics
