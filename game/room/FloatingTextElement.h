#pragma once
// game/room/FloatingTextElement.h — a short message on the in-game screen that pops, rises and
// fades out, then removes itself.
//
// JSON: { "type": "FloatingTextElement", "text": "@label", "fadeInDuration": 0.2,
//         "punchScalePower": [0.4, 0.4, 0], "punchScaleDuration": 0.4, "positionOffset": [0, 160, 0],
//         "positionChangeDuration": 1.2, "fadeOutDuration": 1.2 }
// The offset is in the units of the element's world position: screen pixels on a canvas.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Game::Scripts {

class FloatingTextElement : public engine::Component {
 public:
  static constexpr float DestroyDelay = 1.0f;  // after the fade-out

  void UpdateText(const std::string& text);
  void UpdateSize(float size);
  void UpdateColor(const glm::vec4& color);
  void TriggerFloatTween();

  engine::Text* GetText() const { return _text.Get(); }
  const glm::vec4& FadeInColor() const { return _fadeInColor; }
  const glm::vec4& FadeOutColor() const { return _fadeOutColor; }

  void ReadFields(engine::FieldReader& fields) override;

 private:
  void Rise();
  void Finish();

  engine::Ref<engine::Text> _text;
  glm::vec4 _fadeInColor{1.0f};
  float _fadeInDuration = 0.2f;
  glm::vec3 _punchScalePower{0.4f, 0.4f, 0.0f};
  float _punchScaleDuration = 0.4f;
  glm::vec3 _positionOffset{0.0f, 160.0f, 0.0f};
  float _positionChangeDuration = 1.2f;
  glm::vec4 _fadeOutColor{1.0f, 1.0f, 1.0f, 0.0f};
  float _fadeOutDuration = 1.2f;
};

}  // namespace Game::Scripts
