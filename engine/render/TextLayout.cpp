/*
 * Turns UTF-8 text into positioned glyph quads, block sizes and span rectangles. Text is first
 * decoded to code points, then BreakLines cuts these into index ranges, and PlaceLines gives each
 * range an x, a top and a baseline in a y-up box. Measure stops after the line breaking, so it
 * needs no box. Glyph metrics are stored at the atlas's bake size, and the factor k scales them to
 * the style's size. The working vectors are thread_local and keep their capacity between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/FontAtlas.h"

namespace engine {
namespace {

struct Line {
  std::size_t begin, end;  // code point range, end exclusive
  float width;
};

// A code point without a glyph has zero advance, matching Layout, which skips it without moving
// the pen.
float Advance(FontStyle font, std::uint32_t cp, float k) {
  const FontAtlas::Glyph* g = FontAtlas::Instance().Find(font, cp);
  return g == nullptr ? 0.0f : g->advance * k;
}

float Width(const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end, FontStyle font, float k) {
  float w = 0;
  for (std::size_t i = begin; i < end; ++i) w += Advance(font, cps[i], k);
  return w;
}

// Greedy wrapping at spaces; a word longer than the width gets a line of its own.
void BreakLines(const std::vector<std::uint32_t>& cps, const TextStyle& style, float maxWidth,
                std::vector<Line>& lines) {
  const float k = style.size / FontAtlas::kBakeSize;
  const bool wrap = style.wrap && maxWidth > 0;
  std::size_t lineBegin = 0;
  std::size_t lastSpace = std::string_view::npos;
  float width = 0;
  // The loop runs one step past the end so that the last line is closed by the same branch as a
  // newline. Text ending in a newline therefore gets an extra empty line, which counts towards the
  // block height.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({lineBegin, i, width});
      lineBegin = i + 1;
      lastSpace = std::string_view::npos;
      width = 0;
      continue;
    }
    const float adv = Advance(style.font, cps[i], k);
    // Spaces may hang past the edge; only a visible glyph triggers a break, at the last space
    // seen. With advances of 10 and maxWidth 50, "aa bb cc" reaches exactly 50 at the second b and
    // stays. The first c then closes the line as [0, 5) with width 50. The space at 5 belongs to
    // neither line, and the new line starts at 6.
    if (wrap && cps[i] != ' ' && width + adv > maxWidth && lastSpace != std::string_view::npos) {
      lines.push_back({lineBegin, lastSpace, Width(cps, lineBegin, lastSpace, style.font, k)});
      lineBegin = lastSpace + 1;
      lastSpace = std::string_view::npos;
      // The glyphs between that space and i have moved to the new line, so their width is summed
      // again; glyph i itself is added below.
      width = Width(cps, lineBegin, i, style.font, k);
    }
    if (cps[i] == ' ') lastSpace = i;
    width += adv;
  }
}

// Where each line starts: its left edge after alignment, its top and its baseline, in box units.
struct PlacedLine {
  Line line;
  float x, top, baseline;
};

// Breaks the text into lines and aligns them in the box; returns the block size. Layout and
// SpanRects both place text through here, so a span's rectangle sits exactly on its glyphs.
glm::vec2 PlaceLines(const std::vector<std::uint32_t>& cps, const TextStyle& style, const Rect2D& box,
                     std::vector<PlacedLine>& placed) {
  thread_local std::vector<Line> lines;
  lines.clear();
  placed.clear();
  BreakLines(cps, style, box.width, lines);

  const FontAtlas::Face& face = FontAtlas::Instance().GetFace(style.font);
  const float k = style.size / FontAtlas::kBakeSize;
  const float lineHeight = TextLayout::LineHeight(style);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Y points up, so lines are stacked downwards from top. For a box at y 0 with height 100 and a
  // block of 40, top is 100 for Top, 70 for Middle and 40 for Bottom.
  float top = box.y + box.height;
  if (style.alignV == TextAlignV::Middle) top = box.y + (box.height + blockHeight) * 0.5f;
  else if (style.alignV == TextAlignV::Bottom) top = box.y + blockHeight;
  // Spread the line gap evenly so a single line centres on its glyphs' body.
  const float baselineOffset = face.ascent * k + (lineHeight - (face.ascent - face.descent) * k) * 0.5f;

  float blockWidth = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    blockWidth = std::max(blockWidth, line.width);
    float x = box.x;
    if (style.alignH == TextAlignH::Center) x = box.x + (box.width - line.width) * 0.5f;
    else if (style.alignH == TextAlignH::Right) x = box.x + box.width - line.width;
    const float lineTop = top - static_cast<float>(l) * lineHeight;
    // With a scaled ascent of 30, a descent of -10 and a line height of 44, the spare 4 is split
    // in two, and the baseline lies 32 below the line's top.
    placed.push_back({line, x, lineTop, lineTop - baselineOffset});
  }
  return {blockWidth, blockHeight};
}

}  // namespace

void TextLayout::DecodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The last byte of the sequence is at i + extra and must lie inside the string. Otherwise one
    // byte becomes a question mark and decoding resumes at the next byte.
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
      out.push_back('?');  // a stray or truncated byte
      ++i;
      continue;
    }
    // The shifted mask strips the length bits from the lead byte. For C3 A9, extra is 1 and the
    // mask 0x1F, which leaves 3; adding the low six bits of A9 gives 0xE9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int j = 1; j <= extra; ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(j)]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

float TextLayout::LineHeight(const TextStyle& style) {
  const FontAtlas::Face& face = FontAtlas::Instance().GetFace(style.font);
  const float k = style.size / FontAtlas::kBakeSize;
  return (face.ascent - face.descent + face.lineGap) * k * style.lineSpacing;
}

glm::vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
  // Empty text has no height at all, whereas BreakLines would report one empty line for it.
  if (utf8.empty()) return {0, 0};
  thread_local std::vector<std::uint32_t> cps;
  thread_local std::vector<Line> lines;
  DecodeUtf8(utf8, cps);
  lines.clear();
  BreakLines(cps, style, maxWidth, lines);
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  return {width, LineHeight(style) * static_cast<float>(lines.size())};
}

glm::vec2 TextLayout::Layout(std::string_view utf8, const TextStyle& style, const Rect2D& box, std::vector<Quad>& out) {
  if (utf8.empty()) return {0, 0};
  thread_local std::vector<std::uint32_t> cps;
  thread_local std::vector<PlacedLine> lines;
  DecodeUtf8(utf8, cps);
  const glm::vec2 block = PlaceLines(cps, style, box, lines);

  const FontAtlas& atlas = FontAtlas::Instance();
  const float k = style.size / FontAtlas::kBakeSize;
  for (const PlacedLine& placed : lines) {
    float x = placed.x;
    for (std::size_t i = placed.line.begin; i < placed.line.end; ++i) {
      const FontAtlas::Glyph* g = atlas.Find(style.font, cps[i]);
      if (g == nullptr) continue;
      // Glyphs without an area, such as a space, emit no quad but still advance the pen.
      if (g->x1 > g->x0 && g->y1 > g->y0)
        out.push_back(
            {Rect2D{x + g->x0 * k, placed.baseline + g->y0 * k, (g->x1 - g->x0) * k, (g->y1 - g->y0) * k}, g->uv});
      x += g->advance * k;
    }
  }
  return block;
}

void TextLayout::SpanRects(std::string_view utf8, const TextStyle& style, const Rect2D& box, std::size_t begin,
                           std::size_t end, std::vector<Rect2D>& out) {
  if (utf8.empty() || begin >= end) return;
  thread_local std::vector<std::uint32_t> cps;
  thread_local std::vector<PlacedLine> lines;
  DecodeUtf8(utf8, cps);
  PlaceLines(cps, style, box, lines);

  const float k = style.size / FontAtlas::kBakeSize;
  const float lineHeight = LineHeight(style);
  for (const PlacedLine& placed : lines) {
    // The span is cut to each line's own range. A span [3, 8) over lines [0, 5) and [6, 10) yields
    // [3, 5) and [6, 8), so the space dropped at the wrap takes no rectangle. An end beyond the
    // text is clamped here too.
    const std::size_t from = std::max(begin, placed.line.begin);
    const std::size_t to = std::min(end, placed.line.end);
    if (from >= to) continue;
    const float left = placed.x + Width(cps, placed.line.begin, from, style.font, k);
    const float width = Width(cps, from, to, style.font, k);
    out.push_back(Rect2D{left, placed.top - lineHeight, width, lineHeight});
  }
}

}  // namespace engine
