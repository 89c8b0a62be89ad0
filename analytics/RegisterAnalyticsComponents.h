#pragma once
// analytics/RegisterAnalyticsComponents.h — makes the analytics component types nameable in scene
// files. Call once at start-up.
namespace TarvoAnalytics {

// "TavAnalyticsController"
void RegisterAnalyticsComponents();

}  // namespace TarvoAnalytics
