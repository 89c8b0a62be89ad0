/*
 * Loads an image's sprite and draws it as one quad; reading the fields stores only the path, and
 * Awake does the loading.
 */
#include "engine/ui/Image.h"

#include "engine/core/FieldReader.h"
#include "engine/render/Draw2D.h"

namespace engine {

void Image::SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

void Image::SetSprite(const std::string& resourcePath) {
  _spritePath = resourcePath;
  _sprite = resourcePath.empty() ? Sprite{} : Sprite::Load(resourcePath);
}

void Image::Awake() {
  // A sprite set before waking wins over the authored path.
  if (!_spritePath.empty() && !_sprite) SetSprite(_spritePath);
}

void Image::Draw(const UiRect& rect, float groupAlpha) const {
  const glm::vec4 color = DrawColor(groupAlpha);
  // Colour, tint and group alphas multiply, so 0.5 * 1 * 0 gives 0 and skips the quad.
  if (color.a <= 0.0f) return;
  const auto c = rect.ScreenCorners();
  const glm::vec2 corners[4] = {c[0], c[1], c[2], c[3]};
  Draw2D::DrawQuad(corners, color, _sprite.texture.get(), _sprite.uv);
}

void Image::ReadFields(FieldReader& fields) {
  Graphic::ReadFields(fields);
  fields.Field("sprite", _spritePath);
}

}  // namespace engine
