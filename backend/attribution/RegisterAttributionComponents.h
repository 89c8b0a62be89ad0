#pragma once
// backend/attribution/RegisterAttributionComponents.h — makes the attribution component nameable
// in scene files. Call once at start-up.
namespace TarvoGMAppsFlyer {

// "TavGMAppsFlyerController"
void RegisterAttributionComponents();

}  // namespace TarvoGMAppsFlyer
