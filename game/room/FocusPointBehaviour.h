#pragma once
// game/room/FocusPointBehaviour.h — the point the runner camera looks at: it leans sideways with
// the steering and springs back to where it started a little every frame.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"

namespace Game::Scripts {

class FocusPointBehaviour : public engine::Component {
 public:
  static constexpr float ReturnRate = 10.0f;  // share of the way back per second, capped at all of it

  void UpdatePos(float dir);
  void ResetPos();

  void ReadFields(engine::FieldReader& fields) override {
    fields.Field("turnSize", _turnSize);
    fields.Field("clampXStart", _clampXStart);
    fields.Field("clampXEnd", _clampXEnd);
  }

 protected:
  void Start() override;
  void Update() override { ResetPos(); }

 private:
  float _turnSize = 1.0f;
  float _clampXStart = 0.0f;  // authored but not applied
  float _clampXEnd = 0.0f;
  glm::vec3 _initialLocalPos{0.0f};
};

}  // namespace Game::Scripts
