#pragma once
// analytics/TavAnalyticsConnectorBase.h — what every analytics connector shares.
//
// A connector stands for one outside analytics service. When constructed it waits for the
// analytics controller to finish starting; then InitializeConnector() subscribes Report() to the
// controller's broadcast, so every report made through TavAnalyticsController::Report reaches it.
// Both subscriptions end when the connector is destroyed.
#include <memory>
#include <optional>
#include <string>

#include "analytics/AnalyticsParameters.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/log/TavLog.h"

namespace TarvoAnalytics {

class TavAnalyticsConnectorBase {
 public:
  virtual ~TavAnalyticsConnectorBase();
  TavAnalyticsConnectorBase(const TavAnalyticsConnectorBase&) = delete;
  TavAnalyticsConnectorBase& operator=(const TavAnalyticsConnectorBase&) = delete;

  virtual std::string ConnectorName() const = 0;  // the service's display name
  virtual void InitializeConnector();
  // No connector uses valueToSum; it is part of the broadcast for services that would.
  virtual void Report(const std::string& eventName, std::optional<float> valueToSum,
                      const std::optional<AnalyticsParameters>& parameters);

 protected:
  TavAnalyticsConnectorBase();

  static const TarvoLog::TavLog& Log();
  // Deferred work of a connector checks this, so it never runs after the connector is gone.
  engine::AliveToken AliveToken() const { return _lifetime.Token(); }

 private:
  engine::Connection _controllerInitialized;
  engine::Connection _reportSent;
  engine::Lifetime _lifetime;
};

}  // namespace TarvoAnalytics
