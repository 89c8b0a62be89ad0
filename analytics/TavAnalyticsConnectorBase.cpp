/*
 * Links a connector to the controller's two signals in two steps. The constructor subscribes to
 * the start signal, and when that is raised InitializeConnector subscribes to reports. A connector
 * must therefore exist before the controller raises the start signal to be subscribed this way.
 */
#include "analytics/TavAnalyticsConnectorBase.h"

#include <fmt/format.h>

#include "analytics/TavAnalyticsController.h"

namespace TarvoAnalytics {

TavAnalyticsConnectorBase::TavAnalyticsConnectorBase() {
  // The virtual call is made from the signal, after construction, so it reaches the derived
  // override.
  _controllerInitialized =
      engine::Connect(TavAnalyticsController::AnalyticsControllerInitialized(), [this] { InitializeConnector(); });
}

TavAnalyticsConnectorBase::~TavAnalyticsConnectorBase() = default;

const TarvoLog::TavLog& TavAnalyticsConnectorBase::Log() {
  static const TarvoLog::TavLog log("TavAnalyticsConnectorBase", TarvoLog::DebugLevels::Debug);
  return log;
}

void TavAnalyticsConnectorBase::InitializeConnector() {
  Log().Debug(fmt::format("Connector for {0} initializing.", ConnectorName()));
  _reportSent = engine::Connect(
      TavAnalyticsController::ReportSent(),
      [this](const std::string& eventName, std::optional<float> valueToSum,
             const std::optional<AnalyticsParameters>& parameters) { Report(eventName, valueToSum, parameters); });
  Log().Debug(fmt::format("{0} Connector listening...", ConnectorName()));
}

// Only logs; sending is left to the overrides, which call this first.
void TavAnalyticsConnectorBase::Report(const std::string& /*eventName*/, std::optional<float> /*valueToSum*/,
                                       const std::optional<AnalyticsParameters>& /*parameters*/) {
  Log().Debug("Trying to send custom event report with " + ConnectorName());
}

}  // namespace TarvoAnalytics
