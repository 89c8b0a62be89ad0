/*
 * Ties the scene-file name to the component type; changing the string would break scenes that use
 * it.
 */
#include "backend/attribution/RegisterAttributionComponents.h"

#include "backend/attribution/TavGMAppsFlyerController.h"
#include "engine/core/ComponentRegistry.h"

namespace TarvoGMAppsFlyer {

void RegisterAttributionComponents() {
  engine::ComponentRegistry::Register<TavGMAppsFlyerController>("TavGMAppsFlyerController");
}

}  // namespace TarvoGMAppsFlyer
