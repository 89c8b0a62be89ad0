/*
 * Draws world-space text by reusing the pixel-based TextLayout. Layout runs at the fixed size in
 * _style, and the result is multiplied by k, the world units per layout pixel. Collect and Bounds
 * must use the same k and wrap rule, or the reported size would differ from the drawn text.
 * Enabling and disabling the component adds it to and removes it from the active set of drawables.
 */
#include "engine/render/TextMesh.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/ActiveSet.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {
namespace {

// Matches a JSON string against the labels, case-sensitively. A missing or empty string keeps the
// given value; the labels gathered on the way form the error message for an unknown one.
template <class Enum>
Enum ReadChoice(FieldReader& fields, std::string_view name, Enum value,
                std::initializer_list<std::pair<const char*, Enum>> choices) {
  std::string text;
  fields.Field(name, text);
  if (text.empty()) return value;
  std::string expected;
  for (const auto& [label, choice] : choices) {
    if (text == label) return choice;
    expected += expected.empty() ? std::string("\"") + label + "\"" : std::string(", \"") + label + "\"";
  }
  fields.Fail(name, "expected one of " + expected);
}

}  // namespace

glm::vec2 TextMesh::Bounds() const {
  if (_fontSize <= 0) return {0, 0};
  // The wrap width has to be converted into layout pixels as well. With fontSize 0.5 and style
  // size 48, a width of 2 world units becomes 192 pixels, and the measured size is scaled back by
  // k.
  const float k = _fontSize / _style.size;
  TextStyle style = _style;
  style.wrap = _width > 0;
  return TextLayout::Measure(_text, style, _width / k) * k;
}

void TextMesh::ReadFields(FieldReader& fields) {
  fields.Field("text", _text);
  fields.Field("fontSize", _fontSize);
  fields.Field("width", _width);
  detail::ReadColorField(fields, "color", _style.color);
  // Unlike the other fields, bold doesn't start from the current state, so JSON without it selects
  // the regular font.
  bool bold = false;
  fields.Field("bold", bold);
  _style.font = bold ? FontStyle::Bold : FontStyle::Regular;
  _style.alignH =
      ReadChoice(fields, "alignment", _style.alignH,
                 {{"Left", TextAlignH::Left}, {"Center", TextAlignH::Center}, {"Right", TextAlignH::Right}});
  _style.alignV =
      ReadChoice(fields, "verticalAlignment", _style.alignV,
                 {{"Top", TextAlignV::Top}, {"Middle", TextAlignV::Middle}, {"Bottom", TextAlignV::Bottom}});
}

void TextMesh::Collect(const detail::ViewInfo& /*view*/, detail::DrawSink& sink) const {
  if (_text.empty() || _fontSize <= 0 || _style.color.a <= 0) return;
  thread_local std::vector<TextLayout::Quad> quads;
  quads.clear();
  // Laid out in atlas pixels, then scaled to world units.
  const float k = _fontSize / _style.size;
  TextStyle style = _style;
  style.wrap = _width > 0;
  const float boxWidth = _width > 0 ? _width / k : 0;
  // The box is centred on the origin and has no height, so Top hangs the text below the origin,
  // Bottom stands it above and Middle centres it. Without a wrap width the box is a single point,
  // and horizontal alignment works about the origin in the same way.
  TextLayout::Layout(_text, style, Rect2D{-boxWidth * 0.5f, 0, boxWidth, 0}, quads);
  static const std::shared_ptr<Mesh> quad = Mesh::Primitive("Quad");
  const glm::mat4 world = GetGameObject().GetTransform().LocalToWorldMatrix();
  const Texture* atlas = FontAtlas::Instance().GetTexture().get();
  for (const TextLayout::Quad& q : quads) {
    const glm::vec2 centre = q.rect.Center() * k;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0));
    local = glm::scale(local, glm::vec3(q.rect.width * k, q.rect.height * k, 1));
    detail::DrawItem item;
    item.mesh = quad.get();
    item.texture = atlas;
    item.shader = ShaderKind::Unlit;
    item.transparent = true;
    item.twoSided = true;
    item.instance.model = world * local;
    item.instance.color = _style.color;
    item.instance.uvRect = {q.uv.x, q.uv.y, q.uv.width, q.uv.height};
    sink.Add(item);
  }
}

void TextMesh::OnEnable() { detail::ActiveSet<detail::Drawable>::Add(this); }
void TextMesh::OnDisable() { detail::ActiveSet<detail::Drawable>::Remove(this); }

}  // namespace engine
