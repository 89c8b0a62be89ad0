/*
 * Queues both the SDK start and each report on the backend client's initialization.
 * InitializeConnector queues the start right after subscribing to reports, so a report broadcast
 * afterwards is queued behind it. EventId flattens name and parameters into one string when the
 * deferred report runs, not when it is made.
 */
#include "analytics/TavGameAnalyticsConnector.h"

#include <fmt/format.h>

#include "analytics/GameAnalyticsSdk.h"
#include "backend/core/TavGm.h"

namespace TarvoAnalytics {

std::string TavGameAnalyticsConnector::ConnectorName() const { return "Game Analytics"; }

void TavGameAnalyticsConnector::InitializeConnector() {
  TavAnalyticsConnectorBase::InitializeConnector();
  Log().Debug("Waiting for Vodi Diruze to initialize.");
  TarvoGM::TavGm::DoAfterInitialized([alive = AliveToken()] {
    if (!alive.IsAlive()) return;
    Log().Debug("Vodi Diruze initialized. Initializing the SDK.");
    GameAnalyticsSdk& sdk = GameAnalyticsSdk::Shared();
    // The player id comes from the backend client, hence the wait, and is set before Initialize.
    sdk.SetCustomId(std::to_string(TarvoGM::TavGm::PlayerId()));
    Log().Debug("Starting  to initialize the SDK");
    Log().Debug("Initializing the GameAnalytics SDK");
    sdk.Initialize();
  });
}

void TavGameAnalyticsConnector::Report(const std::string& eventName, std::optional<float> valueToSum,
                                       const std::optional<AnalyticsParameters>& parameters) {
  TavAnalyticsConnectorBase::Report(eventName, valueToSum, parameters);
  // The name and parameters are copied because the caller's references may be gone when this runs;
  // the token stops it once the connector is destroyed.
  TarvoGM::TavGm::DoAfterInitialized([alive = AliveToken(), eventName, parameters] {
    if (!alive.IsAlive()) return;
    const std::string eventId = EventId(eventName, parameters);
    Log().Debug("Game Analytics sending New Design Event");
    GameAnalyticsSdk::Shared().NewDesignEvent(eventId);
  });
}

// For "Win" with level = 3 and time = 1.5 the id is "Win:level_3:time_1.5".
std::string TavGameAnalyticsConnector::EventId(const std::string& eventName,
                                               const std::optional<AnalyticsParameters>& parameters) {
  std::string eventId = eventName;
  if (!parameters) return eventId;
  if (parameters->Empty()) {
    Log().Debug(fmt::format(
        "You have tried to send an event with empty parameters dictionary in {0} event. You either forgot to add keys in "
        "that dictionary, or unnecessarily added that parameter variable.",
        eventName));
    return eventId;
  }
  std::size_t used = 0;
  for (const auto& [key, value] : *parameters) {
    if (used++ == MaxParametersInEventId) break;
    eventId += ":" + key + "_" + DefaultText(value);
  }
  return eventId;
}

}  // namespace TarvoAnalytics
