#pragma once
// engine/render/SpriteRenderer.h — shows a sprite in the world, on the object's XY plane.
//
// The picture is sprite pixels / pixelsPerUnit world units large, placed by the sprite's pivot,
// tinted by the colour (the material's colour), unlit and blended, seen from both sides.
// JSON: { "type": "SpriteRenderer", "sprite": "Textures/Category_Toy", "color": [1, 1, 1, 1],
//         "pixelsPerUnit": 100, "flipX": false, "flipY": false }
// A missing picture logs an error naming the file and shows magenta (see Texture.h).
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();
  const Sprite& GetSprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  const glm::vec4& GetColor() const { return GetMaterial().GetColor(); }
  void SetColor(const glm::vec4& color) { GetMaterial().SetColor(color); }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }
  // World size of the shown picture (before the object's scale).
  glm::vec2 Size() const;

  void ReadFields(FieldReader& fields) override;
  void Collect(const detail::ViewInfo& view, detail::DrawSink& sink) const override;

 private:
  Sprite _sprite;
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace engine
