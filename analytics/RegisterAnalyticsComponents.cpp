/*
 * Binds the controller's C++ type to the name that scene files use for it.
 */
#include "analytics/RegisterAnalyticsComponents.h"

#include "analytics/TavAnalyticsController.h"
#include "engine/core/ComponentRegistry.h"

namespace TarvoAnalytics {

void RegisterAnalyticsComponents() {
  engine::ComponentRegistry::Register<TavAnalyticsController>("TavAnalyticsController");
}

}  // namespace TarvoAnalytics
