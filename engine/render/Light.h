#pragma once
// engine/render/Light.h — a directional light (the sun): it shines along its object's forward.
//
// Lit materials take the first enabled light; without one they see only the ambient light.
// JSON: { "type": "Light", "color": [1, 0.95, 0.9], "intensity": 1 }
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
 public:
  static Light* Active();

  const glm::vec4& GetColor() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float Intensity() const { return _intensity; }
  void SetIntensity(float intensity) { _intensity = intensity; }
  glm::vec3 Direction() const;  // where the light travels, unit length

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec4 _color{1.0f};
  float _intensity = 1;
};

}  // namespace engine
