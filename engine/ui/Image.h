#pragma once
// engine/ui/Image.h — a coloured rectangle, optionally showing a sprite.
//
// The sprite is stretched over the element's rectangle and multiplied by the colour. A sprite that
// cannot be loaded logs an error naming its file and shows the texture library's fallback picture,
// so a broken asset is visible and the game carries on.
//
// JSON: { "type": "Image", "color": [1, 1, 1, 0.5], "sprite": "Textures/Panel", "raycastTarget": true }
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const Sprite& GetSprite() const { return _sprite; }
  void SetSprite(Sprite sprite);
  // Loads from assets/ ("Textures/Coin" or "Textures/Coin.png"); an empty path clears the sprite.
  void SetSprite(const std::string& resourcePath);

  void Draw(const UiRect& rect, float groupAlpha) const override;
  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  std::string _spritePath;  // as authored, loaded when the image wakes
  Sprite _sprite;
};

}  // namespace engine
