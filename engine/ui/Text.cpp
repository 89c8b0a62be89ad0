/*
 * Draws a string inside its element's rectangle, shrinks it when it is too large, and underlines
 * and hit-tests the words marked as links. Each change of the raw text must be followed by
 * ParseLinks, which rebuilds the shown string and the link list that measuring and drawing read.
 * Drawing and link lookup both take their size from FittedFontSize and their layout settings from
 * Style, so tap areas lie where the words are drawn. Fitted sizes and link rectangles are worked
 * out again on each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldReader.h"
#include "engine/render/Draw2D.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// TextAnchor lists its values row by row, three to a row, so the remainder is the column:
// MiddleRight is 5, and 5 % 3 = 2 gives Right. Reordering the enum would break this and
// VerticalOf.
TextAlignH HorizontalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 0: return TextAlignH::Left;
    case 1: return TextAlignH::Center;
    default: return TextAlignH::Right;
  }
}

// The quotient is the row: MiddleRight is 5, and 5 / 3 = 1 gives Middle.
TextAlignV VerticalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) / 3) {
    case 0: return TextAlignV::Top;
    case 1: return TextAlignV::Middle;
    default: return TextAlignV::Bottom;
  }
}

// The 2D part of the element-to-screen matrix, as Draw2D wants it for glyphs.
glm::mat3 Affine2D(const glm::mat4& m) {
  // glm matrices are indexed by column: 0 and 1 are the x and y axes, 3 is the translation.
  return glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f), glm::vec3(m[3].x, m[3].y, 1.0f));
}

}  // namespace

namespace {
constexpr float MinimumFitScale = 0.25f;
// Where a link's underline sits in its line, as a fraction of the line's height from its bottom,
// and how thick it is, as a fraction of the font size.
constexpr float UnderlineHeight = 0.16f;
constexpr float UnderlineThickness = 0.06f;
}  // namespace

Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string text) {
  _text = std::move(text);
  ParseLinks();
}

// Link ranges index the shown text, not the raw one. Rebuilding the list invalidates pointers that
// LinkAt handed out earlier.
void Text::ParseLinks() {
  _links.clear();
  _shown.clear();
  _hasMarkup = LinkedText::HasMarkup(_text);
  // Without markup _shown stays empty and ShownText returns _text itself, which saves a second
  // copy.
  if (!_hasMarkup) return;
  LinkedText linked = LinkedText::Parse(_text);
  _links = std::move(linked.links);
  _shown = std::move(linked.shown);
}

// Takes the size from the caller because the fitted size decides where lines break; the plain font
// size could put the spans on other lines.
void Text::LinkSpans(const UiRect& rect, float fontSize, const TextLink& link, std::vector<Rect2D>& out) const {
  TextStyle style = Style();
  style.size = fontSize;
  const glm::vec2 lo = rect.LocalMin();
  TextLayout::SpanRects(ShownText(), style, Rect2D{lo.x, lo.y, rect.size.x, rect.size.y}, link.begin, link.end, out);
}

std::vector<UiRect> Text::LinkRects(const TextLink& link) const {
  const UiRect rect = UiLayout::Of(GetGameObject());
  // Kept between calls to reuse its memory, so it must be cleared before each use.
  thread_local std::vector<Rect2D> spans;
  spans.clear();
  LinkSpans(rect, FittedFontSize(rect.size), link, spans);
  std::vector<UiRect> out;
  out.reserve(spans.size());
  for (const Rect2D& span : spans) {
    UiRect piece;
    // The origin moves to the span's corner and the pivot is set to zero to match, while the
    // element's rotation and scale carry over through toScreen.
    piece.toScreen = glm::translate(rect.toScreen, glm::vec3(span.x, span.y, 0.0f));
    piece.size = {span.width, span.height};
    piece.pivot = {0.0f, 0.0f};
    out.push_back(piece);
  }
  return out;
}

// Links look like links: underlined in the text's colour, so a player sees what can be tapped.
void Text::DrawLinkUnderlines(const UiRect& rect, float fontSize, const glm::vec4& color) const {
  thread_local std::vector<Rect2D> spans;
  // At least one local unit thick: size 32 gives 1.92, but size 10 would give 0.6 and is raised to
  // 1.
  const float thickness = std::max(1.0f, fontSize * UnderlineThickness);
  for (const TextLink& link : _links) {
    spans.clear();
    LinkSpans(rect, fontSize, link, spans);
    for (const Rect2D& span : spans) {
      const float y = span.y + span.height * UnderlineHeight;
      const float right = span.x + span.width;
      const glm::vec2 local[4] = {{span.x, y}, {right, y}, {right, y + thickness}, {span.x, y + thickness}};
      glm::vec2 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(rect.toScreen * glm::vec4(local[i], 0.0f, 1.0f));
      Draw2D::DrawQuad(corners, color);
    }
  }
}

// The result points into _links, so it must not be kept across SetText or ReadFields. Where links
// overlap, the earlier one wins.
const TextLink* Text::LinkAt(const glm::vec2& screenPoint) const {
  for (const TextLink& link : _links) {
    for (const UiRect& piece : LinkRects(link)) {
      if (piece.Contains(screenPoint)) return &link;
    }
  }
  return nullptr;
}

void Text::SetFontSize(float size) {
  // NaN fails this comparison too and leaves the size as it was.
  if (size > 0.0f) _fontSize = size;
}

TextStyle Text::Style() const {
  TextStyle style;
  style.size = _fontSize;
  style.color = Color() * Tint();
  style.font = _fontStyle;
  style.alignH = HorizontalOf(_alignment);
  style.alignV = VerticalOf(_alignment);
  style.wrap = _wrap;
  style.lineSpacing = _lineSpacing;
  return style;
}

// Measures at the full font size, not the fitted one, so the result can exceed the rectangle.
glm::vec2 Text::PreferredSize() const {
  const float width = _wrap ? UiLayout::Of(GetGameObject()).size.x : 0.0f;
  return TextLayout::Measure(ShownText(), Style(), width);
}

float Text::FittedFontSize(const glm::vec2& box) const {
  TextStyle style = Style();
  if (box.x <= 0.0f || box.y <= 0.0f) return style.size;  // a point anchor: the text is meant to overflow
  const float smallest = _fontSize * MinimumFitScale;
  // Wrapped lines change as the size shrinks, so the fit is found in a few steps.
  for (int step = 0; step < 8 && style.size > smallest; ++step) {
    const glm::vec2 need = TextLayout::Measure(ShownText(), style, style.wrap ? box.x : 0.0f);
    const float fit = std::min(need.x > box.x ? box.x / need.x : 1.0f, need.y > box.y ? box.y / need.y : 1.0f);
    if (fit >= 1.0f) break;
    // The 0.97 cap makes each step shrink by at least 3% unless the floor is reached, so a fit of
    // 0.999 still makes progress. A fit of 0.5 takes size 40 to 20; the floor for 40 is 10.
    style.size = std::max(smallest, style.size * std::min(fit, 0.97f));
  }
  return style.size;
}

void Text::Draw(const UiRect& rect, float groupAlpha) const {
  if (ShownText().empty()) return;
  TextStyle style = Style();
  style.size = FittedFontSize(rect.size);
  // Replaces the colour from Style, which lacks the group alpha; the underlines below get this
  // same colour and fade with the words.
  style.color = DrawColor(groupAlpha);
  if (style.color.a <= 0.0f) return;
  const glm::vec2 lo = rect.LocalMin();
  Draw2D::DrawText(ShownText(), Rect2D{lo.x, lo.y, rect.size.x, rect.size.y}, style, Affine2D(rect.toScreen));
  if (!_links.empty()) DrawLinkUnderlines(rect, style.size, style.color);
}

void Text::ReadFields(FieldReader& fields) {
  Graphic::ReadFields(fields);
  fields.Field("text", _text);
  // The field is written straight into _text, bypassing SetText, so the links must be parsed here.
  ParseLinks();
  float size = _fontSize;
  fields.Field("fontSize", size);
  if (size <= 0.0f) fields.Fail("fontSize", "must be greater than 0");
  _fontSize = size;
  std::string alignment;
  fields.Field("alignment", alignment);
  // An empty alignment keeps the current one.
  if (!alignment.empty()) {
    const auto anchor = ParseTextAnchor(alignment);
    if (!anchor) fields.Fail("alignment", "expected one of UpperLeft .. LowerRight");
    _alignment = *anchor;
  }
  bool bold = _fontStyle == FontStyle::Bold;
  fields.Field("bold", bold);
  _fontStyle = bold ? FontStyle::Bold : FontStyle::Regular;
  fields.Field("wrap", _wrap);
  fields.Field("lineSpacing", _lineSpacing);
}

}  // namespace engine
