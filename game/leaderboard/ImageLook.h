#pragma once
// game/leaderboard/ImageLook.h — how an image of the board is dressed: a colour, and a picture
// when one is authored (tinted by the colour, so plain looks need no texture at all).
//
// JSON: { "color": [0.8, 0.1, 0.1, 1], "sprite": "Textures/Flags/Foo" }   (both optional)
#include <string>

#include <glm/glm.hpp>

namespace engine {
class FieldReader;
class Image;
}  // namespace engine

namespace Protokit::TarvoFakeLeaderboard::UI {

struct ImageLook {
  glm::vec4 Color{1.0f};  // RGBA 0..1
  std::string Sprite;     // resource path; empty: a plain colour

  void ApplyTo(engine::Image& image) const;
  void ReadFields(engine::FieldReader& fields);
  bool operator==(const ImageLook&) const = default;
};

}  // namespace Protokit::TarvoFakeLeaderboard::UI
