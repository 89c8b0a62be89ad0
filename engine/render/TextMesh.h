#pragma once
// engine/render/TextMesh.h — text placed in the world, on the object's XY plane, read from -Z
// (the side a default camera looks at).
//
// Uses the same DejaVu atlas and layout as the screen-space UI text. "fontSize" is the em height
// in world units. Alignment is about the object's origin: "Center" centres each line on it,
// "Left" starts lines there; vertically "Middle" centres the block on it. With "width" > 0 lines
// wrap at spaces to that width (then alignment is within a box of that width centred on the origin).
// JSON: { "type": "TextMesh", "text": "+$10", "fontSize": 0.5, "color": [1, 1, 0, 1],
//         "alignment": "Center", "verticalAlignment": "Middle", "bold": false, "width": 0 }
#include <string>

#include "engine/core/Component.h"
#include "engine/render/TextStyle.h"
#include "engine/render/detail/DrawItem.h"

namespace engine {

class TextMesh : public Component, public detail::Drawable {
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  const glm::vec4& GetColor() const { return _style.color; }
  void SetColor(const glm::vec4& color) { _style.color = color; }
  TextAlignH Alignment() const { return _style.alignH; }
  void SetAlignment(TextAlignH alignment) { _style.alignH = alignment; }
  TextAlignV VerticalAlignment() const { return _style.alignV; }
  void SetVerticalAlignment(TextAlignV alignment) { _style.alignV = alignment; }
  // Size of the laid-out block in world units (before the object's scale).
  glm::vec2 Bounds() const;

  void ReadFields(FieldReader& fields) override;
  void Collect(const detail::ViewInfo& view, detail::DrawSink& sink) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _text;
  float _fontSize = 1;
  float _width = 0;
  TextStyle _style{.size = 48, .alignH = TextAlignH::Center, .alignV = TextAlignV::Middle};
};

}  // namespace engine
