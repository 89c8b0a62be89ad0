/*
 * Ties the type names used in asset JSON to the physics component classes, so it must run before
 * templates naming them are loaded.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Collider>("Collider");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
