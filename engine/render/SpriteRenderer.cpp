/*
 * Turns a sprite into one transparent, two-sided quad per Collect call. The colour lives in the
 * material, while the sprite supplies the texture, UV part, pivot and scale. A sprite without a
 * texture or with a non-positive size adds nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { GetMaterial().SetShader(ShaderKind::Unlit); }

glm::vec2 SpriteRenderer::Size() const {
  if (!_sprite || _sprite.pixelsPerUnit <= 0) return {0, 0};
  return _sprite.PixelSize() / _sprite.pixelsPerUnit;
}

void SpriteRenderer::ReadFields(FieldReader& fields) {
  ReadMaterialField(fields);
  std::string path;
  fields.Field("sprite", path);
  // Assigning a loaded sprite resets uv, pivot and pixelsPerUnit to their defaults, so
  // pixelsPerUnit has to be read afterwards.
  if (!path.empty()) _sprite = Sprite::Load(path);
  fields.Field("pixelsPerUnit", _sprite.pixelsPerUnit);
  glm::vec4 color = GetColor();
  detail::ReadColorField(fields, "color", color);
  SetColor(color);
  fields.Field("flipX", _flipX);
  fields.Field("flipY", _flipY);
}

void SpriteRenderer::Collect(const detail::ViewInfo& /*view*/, detail::DrawSink& sink) const {
  const glm::vec2 size = Size();
  if (size.x <= 0 || size.y <= 0) return;
  const Material& m = GetMaterial();
  static const std::shared_ptr<Mesh> quad = Mesh::Primitive("Quad");
  // The unit quad is centred on the origin; move it so the pivot sits there.
  const glm::vec2 offset = (glm::vec2(0.5f) - _sprite.pivot) * size;
  // With pivot (0, 0) and a 2 x 1 picture the offset is (1, 0.5), which puts the bottom-left
  // corner on the origin.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0));
  // Scaling acts before the translation, so a flip mirrors the picture within its own rectangle.
  // The negative scale reverses the winding, which twoSided allows for.
  local = glm::scale(local, glm::vec3(size.x * (_flipX ? -1.0f : 1.0f), size.y * (_flipY ? -1.0f : 1.0f), 1));
  detail::DrawItem item;
  item.mesh = quad.get();
  item.texture = _sprite.texture.get();
  item.shader = m.Shader() == ShaderKind::Lit ? ShaderKind::Lit : ShaderKind::Unlit;
  item.transparent = true;
  item.twoSided = true;
  item.instance.model = GetGameObject().GetTransform().LocalToWorldMatrix() * local;
  item.instance.color = m.GetColor();
  item.instance.uvRect = {_sprite.uv.x, _sprite.uv.y, _sprite.uv.width, _sprite.uv.height};
  sink.Add(item);
}

}  // namespace engine
