/*
 * Holds optional physics settings from an asset until Awake hands them to the PhysicsWorld. A
 * field that was absent stays unset, and the world then keeps the value it has.
 */
#include "engine/physics/PhysicsSettings.h"

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::ReadFields(FieldReader& fields) {
  if (fields.Has("gravity")) {
    glm::vec3 gravity{0.0f};
    fields.Field("gravity", gravity);
    _gravity = gravity;
  }
  if (fields.Has("debugDraw")) {
    bool on = false;
    fields.Field("debugDraw", on);
    _debugDraw = on;
  }
  std::vector<std::vector<int>> pairs;
  fields.Field("ignoreLayerCollisions", pairs);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& p = pairs[i];
    // Layers are bit numbers in a 32-bit mask, hence 0 to 31; [8] and [8, 40] both fail.
    if (p.size() != 2 || p[0] < 0 || p[0] > 31 || p[1] < 0 || p[1] > 31)
      fields.Fail("ignoreLayerCollisions", "pair " + std::to_string(i) + " must be two layers from 0 to 31");
    _ignoredLayers.push_back({p[0], p[1]});
  }
}

void PhysicsSettings::Awake() {
  PhysicsWorld& world = GetGameObject().GetRuntime().Service<PhysicsWorld>();
  if (_gravity) world.SetGravity(*_gravity);
  // [8, 9] stops the two layers from meeting; each call rebuilds the world's bodies.
  for (const auto& [a, b] : _ignoredLayers) world.IgnoreLayerCollision(a, b);
  if (_debugDraw) world.SetDebugDrawEnabled(*_debugDraw);
}

}  // namespace engine
