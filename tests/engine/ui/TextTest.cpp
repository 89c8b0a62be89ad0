#include "engine/ui/Text.h"

#include "engine/render/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class TextTest : public UiFixture {};

TEST_F(TextTest, PreferredSizeWrapsToTheRectWidthAndFollowsTheFontSize) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& object = MakeElement("label", canvas, {0, 0}, {2000, 100}, false);
  auto& text = object.AddComponent<engine::Text>();
  text.SetText("one two three four five six");
  text.SetFontSize(40);
  const glm::vec2 wide = text.PreferredSize();
  ASSERT_GT(wide.x, 0.0f);

  object.GetComponent<engine::RectTransform>()->SetSizeDelta({wide.x * 0.6f, 100});
  const glm::vec2 narrow = text.PreferredSize();
  EXPECT_LE(narrow.x, wide.x * 0.6f);
  EXPECT_GT(narrow.y, wide.y);  // broken into more lines

  text.SetWrap(false);
  EXPECT_EQ(text.PreferredSize(), wide);
  text.SetFontSize(80);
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
    EXPECT_EQ(text.FittedFontSize(box), 72.0f);
    text.SetText("LEVEL 12345");
    const float fitted = text.FittedFontSize(box);
    EXPECT_LT(fitted, 72.0f);
    EXPECT_GT(fitted, 72.0f * 0.5f);  // just enough smaller, not tiny
    engine::TextStyle style = text.Style();
    style.size = fitted;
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
      {engine::TextAnchor::UpperLeft, H::Left, V::Top},        {engine::TextAnchor::UpperCenter, H::Center, V::Top},
      {engine::TextAnchor::MiddleRight, H::Right, V::Middle},  {engine::TextAnchor::MiddleCenter, H::Center, V::Middle},
      {engine::TextAnchor::LowerLeft, H::Left, V::Bottom},     {engine::TextAnchor::LowerRight, H::Right, V::Bottom},
  };
  engine::Text text;
  for (const Case& c : cases) {
    text.SetAlignment(c.anchor);
    EXPECT_EQ(text.Style().alignH, c.h);
    EXPECT_EQ(text.Style().alignV, c.v);
  }
  EXPECT_EQ(engine::ParseTextAnchor("MiddleCenter"), engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(engine::ParseTextAnchor("middlecenter"), std::nullopt);
}

}  // namespace
}  // namespace ui_test
