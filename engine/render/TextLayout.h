#pragma once
// engine/render/TextLayout.h — places the glyphs of a text in a box: lines, wrapping, alignment.
//
// Pure CPU work on the font atlas's metrics, so the UI can measure text headless and the drawn
// text always matches what was measured.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect2D.h"
#include "engine/render/TextStyle.h"

namespace engine {

class TextLayout {
 public:
  struct Quad {
    Rect2D rect;  // pixels, y up
    Rect2D uv;    // in the font atlas
  };

  // Size of the text block: the widest line, and the line count times the line height.
  static glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth = 0);
  // Appends one quad per visible glyph, aligned inside box; returns the block size.
  static glm::vec2 Layout(std::string_view utf8, const TextStyle& style, const Rect2D& box, std::vector<Quad>& out);
  // The rectangles the code points [begin, end) take when laid out as Layout lays them out in
  // box: one per line the span reaches, as wide as its glyphs' advances there and as tall as the
  // line. What a link under a finger is found by. Indices past the text are clamped.
  static void SpanRects(std::string_view utf8, const TextStyle& style, const Rect2D& box, std::size_t begin,
                        std::size_t end, std::vector<Rect2D>& out);
  static float LineHeight(const TextStyle& style);

  static void DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>& out);
};

}  // namespace engine
