#pragma once
// engine/render/Sprite.h — a picture to show: a texture, the part of it to use, and its size in
// world units. Plain data, shared by sprite renderers and UI images.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Rect2D.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;  // null: no picture
  Rect2D uv{0, 0, 1, 1};             // normalised, origin bottom-left
  float pixelsPerUnit = 100;         // texture pixels per world unit
  glm::vec2 pivot{0.5f, 0.5f};       // normalised point of the picture at the object's origin

  static Sprite Load(std::string_view resourcePath) { return Sprite{Texture::Load(resourcePath)}; }
  explicit operator bool() const { return texture != nullptr; }
  // Size of the used part in texture pixels.
  glm::vec2 PixelSize() const {
    if (!texture) return {0, 0};
    return {uv.width * static_cast<float>(texture->Width()), uv.height * static_cast<float>(texture->Height())};
  }
};

}  // namespace engine
