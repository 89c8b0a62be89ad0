#pragma once
// game/screens/UIScaleUtility.h — scales an interface element to the screen's aspect ratio.
//
// factor = clamp((screen w / h) / (reference w / h), 0.5, _clampScale); the target (this object,
// or with _scaleContent its content child, the first child when none is set) is scaled by it
// when enabled and returns to its earlier scale when disabled, so re-enabling never compounds.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace Game::Scripts {

class UIScaleUtility : public engine::Component {
 public:
  static constexpr float MinScale = 0.5f;

  // 1 when the screen has no area yet: an empty screen says nothing about its aspect.
  static float AspectFactor(float screenWidth, float screenHeight, glm::vec2 referenceResolution, float clampScale);

  void ReadFields(engine::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetScaleContent(bool scaleContent, engine::Transform* content = nullptr);
  void SetClampScale(float clampScale) { _clampScale = clampScale; }
  void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }

 private:
  engine::Transform* Target() const;

  glm::vec2 _referenceResolution{1125.0f, 2436.0f};
  float _clampScale = 1.7f;
  bool _scaleContent = false;
  engine::Transform* _content = nullptr;
  glm::vec3 _initScale{1.0f};
};

}  // namespace Game::Scripts
