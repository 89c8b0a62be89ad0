/*
 * Checks how a label measures, shrinks and aligns its text, and how it finds the links in it.
 * Expected sizes come from other measurements of the same font, not from fixed pixel numbers, so
 * the tests hold for different glyph widths. The link tests start with the layout's rectangles for
 * a range of characters and end with the label, which turns a screen point into the link under it.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class TextTest : public UiFixture {};

TEST_F(TextTest, PreferredSizeWrapsToTheRectWidthAndFollowsTheFontSize) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  // At 2000 units wide the text stays on one line, which makes this first size the yardstick for
  // the later ones.
  engine::GameObject& object = MakeElement("label", canvas, {0, 0}, {2000, 100}, false);
  auto& text = object.AddComponent<engine::Text>();
  text.SetText("one two three four five six");
  text.SetFontSize(40);
  const glm::vec2 wide = text.PreferredSize();
  // A zero width would make the comparisons against fractions of it meaningless.
  ASSERT_GT(wide.x, 0.0f);

  // At 60% of the measured width the six words can't share a line.
  object.GetComponent<engine::RectTransform>()->SetSizeDelta({wide.x * 0.6f, 100});
  const glm::vec2 narrow = text.PreferredSize();
  EXPECT_LE(narrow.x, wide.x * 0.6f);
  EXPECT_GT(narrow.y, wide.y);  // broken into more lines

  text.SetWrap(false);
  // The rectangle is still the narrow one, but without wrapping its width no longer counts, so the
  // one-line size comes back exactly.
  EXPECT_EQ(text.PreferredSize(), wide);
  text.SetFontSize(80);
  // Twice the font size gives twice the width; the tolerance is 5% of the old width, or 2.5% of
  // the expected one.
  EXPECT_NEAR(text.PreferredSize().x, wide.x * 2, wide.x * 0.05f);
  text.SetFontSize(-3);  // ignored
  EXPECT_EQ(text.FontSize(), 80.0f);
}

// The in-game level badge is made for "LEVEL 1"; high levels must still fit inside it.
TEST_F(TextTest, TooLongTextsShrinkToFitTheirRectangle) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& object = MakeElement("badge", canvas, {0, 0}, {420, 130}, false);
  auto& text = object.AddComponent<engine::Text>();
  text.SetFontSize(72);
  text.SetFontStyle(engine::FontStyle::Bold);
  const glm::vec2 box(420, 130);
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "one line");
    text.SetWrap(wrap);
    text.SetText("LEVEL 1");
    // Fitting only shrinks: a text that already fits keeps its own size and is not enlarged to
    // fill the box.
    EXPECT_EQ(text.FittedFontSize(box), 72.0f);
    text.SetText("LEVEL 12345");
    const float fitted = text.FittedFontSize(box);
    EXPECT_LT(fitted, 72.0f);
    EXPECT_GT(fitted, 72.0f * 0.5f);  // just enough smaller, not tiny
    // The fitted size is put into a copy of the label's style and measured separately, so the
    // result is checked against the layout itself and not against the label's own search.
    engine::TextStyle style = text.Style();
    style.size = fitted;
    // The width limit has to match the wrap setting: the box's width when wrapping, 0 when the
    // text stays on one line.
    const glm::vec2 need = engine::TextLayout::Measure("LEVEL 12345", style, wrap ? box.x : 0.0f);
    EXPECT_LE(need.x, box.x);
    EXPECT_LE(need.y, box.y);
  }
}

TEST_F(TextTest, AnchorMapsToBothAlignments) {
  struct Case {
    engine::TextAnchor anchor;
    engine::TextAlignH h;
    engine::TextAlignV v;
  };
  using H = engine::TextAlignH;
  using V = engine::TextAlignV;
  const Case cases[] = {
      {engine::TextAnchor::UpperLeft, H::Left, V::Top},       {engine::TextAnchor::UpperCenter, H::Center, V::Top},
      {engine::TextAnchor::MiddleRight, H::Right, V::Middle}, {engine::TextAnchor::MiddleCenter, H::Center, V::Middle},
      {engine::TextAnchor::LowerLeft, H::Left, V::Bottom},    {engine::TextAnchor::LowerRight, H::Right, V::Bottom},
  };
  // This label belongs to no object, which is enough here because only its alignment is set and
  // its style read.
  engine::Text text;
  for (const Case& c : cases) {
    text.SetAlignment(c.anchor);
    EXPECT_EQ(text.Style().alignH, c.h);
    EXPECT_EQ(text.Style().alignV, c.v);
  }
  EXPECT_EQ(engine::ParseTextAnchor("MiddleCenter"), engine::TextAnchor::MiddleCenter);
  // Names must match in case too; an unknown one gives an empty optional and not a default anchor.
  EXPECT_EQ(engine::ParseTextAnchor("middlecenter"), std::nullopt);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

class TextLinkTest : public UiFixture {
 protected:
  // Makes a new canvas on each call. The size should leave room for the whole text on one line
  // where a test expects a single rectangle per link.
  engine::Text& MakeText(const std::string& text, glm::vec2 size) {
    engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
    engine::GameObject& object = MakeElement("label", canvas, {100, 300}, size, false);
    auto& label = object.AddComponent<engine::Text>();
    label.SetFontSize(40);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetText(text);
    return label;
  }
};

TEST_F(TextLinkTest, ASpanRectangleHoldsItsGlyphsAndNoOthers) {
  engine::TextStyle style;
  style.size = 40;
  style.alignH = engine::TextAlignH::Center;
  style.alignV = engine::TextAlignV::Middle;
  style.wrap = true;
  const engine::Rect2D box{10, 20, 600, 300};
  const std::string text = "read our privacy policy";  // "privacy" is [9, 16)
  std::vector<engine::TextLayout::Quad> quads;
  engine::TextLayout::Layout(text, style, box, quads);
  std::vector<engine::Rect2D> spans;
  engine::TextLayout::SpanRects(text, style, box, 9, 16, spans);
  ASSERT_EQ(spans.size(), 1u);
  const engine::Rect2D span = spans[0];
  EXPECT_NEAR(span.width, engine::TextLayout::Measure("privacy", style).x, 0.01f);
  EXPECT_NEAR(span.height, engine::TextLayout::LineHeight(style), 0.01f);

  // Quads skip spaces: "read" "our" before it (7 glyphs), "privacy" (7), "policy" after it.
  ASSERT_EQ(quads.size(), 20u);
  // The ranges follow from the letters: 4 + 3 come before the span, "privacy" takes quads 7 to 13
  // and the 6 letters of "policy" take 14 to 19. Testing centres keeps a quad that slightly
  // overlaps its neighbour on one side.
  for (std::size_t q = 0; q < quads.size(); ++q) {
    const bool inSpan = q >= 7 && q < 14;
    EXPECT_EQ(span.Contains(quads[q].rect.Center()), inSpan) << "glyph quad " << q;
  }
}

TEST_F(TextLinkTest, ASpanOverALineBreakHasARectanglePerLine) {
  engine::TextStyle style;
  style.size = 40;
  style.wrap = true;
  const std::string text = "aaaa bbbb cccc";
  // The extra unit in the box lets the first two words fit on a line while leaving no room for the
  // third.
  const float wordWidth = engine::TextLayout::Measure("aaaa bbbb", style).x;
  const engine::Rect2D box{0, 0, wordWidth + 1, 400};  // "aaaa bbbb" / "cccc"
  std::vector<engine::Rect2D> spans;
  engine::TextLayout::SpanRects(text, style, box, 5, 14, spans);  // "bbbb cccc"
  ASSERT_EQ(spans.size(), 2u);
  // y grows upwards and a rectangle's y is its bottom edge, so the top of the second piece meets
  // the bottom of the first.
  EXPECT_NEAR(spans[1].y + spans[1].height, spans[0].y, 0.01f);  // the next line, right below
  EXPECT_NEAR(spans[1].x, 0.0f, 0.01f);
  // The first piece starts after "aaaa ", away from the left edge, while the second starts its
  // line.
  EXPECT_GT(spans[0].x, 0.0f);

  spans.clear();
  // The text has 14 characters, so this range shrinks to [12, 14), the last two letters.
  engine::TextLayout::SpanRects(text, style, box, 12, 99, spans);  // past the end: clamped
  ASSERT_EQ(spans.size(), 1u);
  spans.clear();
  engine::TextLayout::SpanRects(text, style, box, 9, 10, spans);  // only the space the line broke at
  EXPECT_TRUE(spans.empty());
}

TEST_F(TextLinkTest, ALinkIsFoundUnderItsWordsWhereverTheLabelIs) {
  engine::Text& label =
      MakeText(R"(See our <link="https://example.com/privacy">privacy policy</link> here.)", {800, 200});
  EXPECT_EQ(label.ShownText(), "See our privacy policy here.");
  ASSERT_EQ(label.Links().size(), 1u);
  // This refers into the label's own list, and LinkAt is compared with it by address below, so the
  // text must not be set again while it is in use.
  const engine::TextLink& link = label.Links()[0];
  EXPECT_EQ(link.id, "https://example.com/privacy");
  EXPECT_EQ(label.PreferredSize(), engine::TextLayout::Measure("See our privacy policy here.", label.Style(), 800));

  // The second position moves the label without stepping a frame, so both the rectangles and the
  // hit test have to follow the element's current place.
  for (glm::vec2 position : {glm::vec2(100, 300), glm::vec2(40, 900)}) {
    SCOPED_TRACE(position.y);
    label.GetGameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(position);
    const std::vector<engine::UiRect> pieces = label.LinkRects(link);
    ASSERT_EQ(pieces.size(), 1u);
    const auto corners = pieces[0].ScreenCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre.
    const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
    EXPECT_EQ(label.LinkAt(middle), &link);
    EXPECT_EQ(label.LinkAt(corners[0] + glm::vec2(-30, 10)), nullptr);  // "our", before it
    EXPECT_EQ(label.LinkAt(middle + glm::vec2(0, 100)), nullptr);       // above the line
  }
}

TEST_F(TextLinkTest, PlainTextsHaveNoLinksAndKeepTheirText) {
  engine::Text& label = MakeText("a <b>bold</b> word", {800, 200});
  EXPECT_EQ(label.ShownText(), "a <b>bold</b> word");
  EXPECT_TRUE(label.Links().empty());
  label.SetText(R"(x <link="u"></link>y)");
  EXPECT_EQ(label.GetText(), R"(x <link="u"></link>y)");  // as set
  EXPECT_EQ(label.ShownText(), "x y");
  EXPECT_TRUE(label.Links().empty());
  // The label covers (100, 300) to (900, 500), so this is its exact centre, where the text is;
  // with no links left there is nothing to find.
  EXPECT_EQ(label.LinkAt({500, 400}), nullptr);
}

}  // namespace
}  // namespace ui_test
