#pragma once
// engine/render/TextStyle.h — how a piece of text looks: font, size, colour and alignment.
#include <glm/glm.hpp>

namespace engine {

enum class FontStyle { Regular, Bold };  // DejaVu Sans and DejaVu Sans Bold
enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  float size = 32;        // font size in pixels (em height)
  glm::vec4 color{1.0f};  // RGBA, 0..1
  FontStyle font = FontStyle::Regular;
  TextAlignH alignH = TextAlignH::Left;  // within the box given to DrawText / the layout width
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = false;         // break at spaces to fit the box width
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

}  // namespace engine
