#pragma once
// engine/physics/PhysicsSettings.h — a scene's physics settings, applied to the run's world when
// the component wakes (the scene or level that carries it sets them for everyone).
//
// JSON: { "type": "PhysicsSettings", "gravity": [0, -9.81, 0],
//         "ignoreLayerCollisions": [[8, 9], ...], "debugDraw": false }
// A layer outside 0..31 is an asset error naming the field.
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsSettings : public Component {
 public:
  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  std::optional<glm::vec3> _gravity;
  std::vector<std::array<int, 2>> _ignoredLayers;
  std::optional<bool> _debugDraw;
};

}  // namespace engine
