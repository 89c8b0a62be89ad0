#pragma once
// game/runner/Patrol.h — moves an authored object to a local point and back, for ever (a sliding
// obstacle, a swinging sign), with the flash ease.
//
// JSON: { "type": "Patrol", "targetPoint": [2, 0, 0], "duration": 1.5 }
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Game::Scripts {

class Patrol : public engine::Component {
 public:
  glm::vec3 TargetPoint{0.0f};  // local position
  float Duration = 1;           // seconds one way

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDisable() override;
};

}  // namespace Game::Scripts
