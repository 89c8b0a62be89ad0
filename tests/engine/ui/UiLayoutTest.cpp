/*
 * Checks where rectangles end up on the screen, from the canvas scale factor through anchors,
 * pivots and parents to the final pixel corners. The first test works on a bare scaler with plain
 * numbers, while the others build elements under a canvas. Most of them ask for the corners right
 * after a change without stepping a frame, so they also show that layout is brought up to date on
 * demand.
 */
#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::CanvasScaler;

TEST(CanvasScalerTest, FactorForScreen) {
  struct Case {
    const char* name;
    CanvasScaler::Mode mode;
    float match;
    glm::vec2 screen;
    float expected;
    // Comes last and has a default, so rows that don't use Expand can leave it out.
    CanvasScaler::ScreenMatchMode matchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  };
  // Expand takes the smaller of the two ratios. For 960 × 540 they are 960/1080 = 0.89 and
  // 540/1920 = 0.28, so height decides; for 540 × 1200 they are 0.5 and 0.625, so width decides.
  const auto kExpand = CanvasScaler::ScreenMatchMode::Expand;
  const auto kScale = CanvasScaler::Mode::ScaleWithScreenSize;
  // Match blends the width and height ratios by their logarithms. At 1080 × 960 the ratios are 1
  // and 0.5, and halfway between them is the square root of 0.5, about 0.71, not 0.75. At 2160 ×
  // 960 they are 2 and 0.5 and cancel out to 1.
  const Case cases[] = {
      {"half the reference, fit width", kScale, 0.0f, {540, 960}, 0.5f},
      {"half the reference, fit height", kScale, 1.0f, {540, 960}, 0.5f},
      {"wide screen, fit width", kScale, 0.0f, {1080, 960}, 1.0f},
      {"wide screen, fit height", kScale, 1.0f, {1080, 960}, 0.5f},
      {"wide screen, halfway (log blend)", kScale, 0.5f, {1080, 960}, std::sqrt(0.5f)},
      {"twice as wide and half as high, halfway", kScale, 0.5f, {2160, 960}, 1.0f},
      {"match beyond 1 is clamped", kScale, 3.0f, {1080, 960}, 0.5f},
      {"empty screen falls back to 1", kScale, 0.0f, {0, 0}, 1.0f},
      {"constant pixel size ignores the screen", CanvasScaler::Mode::ConstantPixelSize, 0.0f, {540, 960}, 2.0f},
      {"expand, the reference's own shape", kScale, 0.5f, {540, 960}, 0.5f, kExpand},
      {"expand, landscape: the height decides", kScale, 0.5f, {960, 540}, 540.0f / 1920.0f, kExpand},
      {"expand, a tall phone: the width decides", kScale, 0.5f, {540, 1200}, 0.5f, kExpand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasScaler scaler;
    scaler.mode = c.mode;
    // Only the constant pixel size row gives this number back. The other rows ignore it, and its
    // value of 2 would stand out if it leaked into them.
    scaler.scaleFactor = 2.0f;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = c.match;
    scaler.screenMatchMode = c.matchMode;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f);
  }
}

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, AnchorsPivotSizeAndPosition) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 bottomLeft, topRight;  // on the 1000 × 2000 screen
  };
  // The size is the anchor span times the parent's size plus the size delta, and the pivot point
  // sits at the anchor plus the position. With margins the width is 1000 - 20 = 980, centred from
  // 10 to 990. With the pivot at (0.25, 0.75) on the centre (500, 1000), a 100 square starts at
  // 500 - 25 = 475 and 1000 - 75 = 925.
  const Case cases[] = {
      {"defaults: centred 100 square",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {450, 950},
       {550, 1050}},
      {"bottom-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {890, 1890}, {990, 1990}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {990, 1980}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 1900}, {1000, 2000}},
      {"stretched, moved up", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 100}, {0, 0}, {0, 100}, {1000, 2100}},
      {"pivot off-centre on a centre anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {0, 0},
       {100, 100},
       {475, 925},
       {575, 1025}},
  };
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = runtime.CreateObject("e", &canvas);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.position);
    // Corner 0 is the bottom left and corner 2 the top right.
    const auto corners = rect.ScreenCorners();
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f);
    // No frame is stepped in this loop, so a destruction that waits for the end of the frame would
    // leave the elements of earlier rows in place.
    runtime.DestroyImmediate(object);
  }
}

TEST_F(UiLayoutTest, ChildrenFollowTheParentRectAndTheCanvasScale) {
  // A 1080 × 1920 layout on a 540 × 960 screen: everything at half size.
  engine::Screen::SetSize(540, 960);
  engine::Canvas& canvas = MakeCanvas("canvas");
  canvas.Scaler().mode = engine::CanvasScaler::Mode::ScaleWithScreenSize;
  canvas.Scaler().referenceResolution = {1080, 1920};
  engine::GameObject& panel = runtime.CreateObject("panel", &canvas.GetGameObject());
  auto& panelRect = panel.AddComponent<engine::RectTransform>();
  panelRect.StretchToParent();
  // Sizes are in layout units, not pixels: 540 × 960 pixels at a factor of 0.5 make 1080 × 1920.
  EXPECT_EQ(panelRect.RectSize(), glm::vec2(1080, 1920));

  engine::GameObject& button = MakeElement("button", panel, {100, 200}, {300, 100});
  // The factor applies to position and size alike: (100, 200) becomes (50, 100), and 300 × 100
  // becomes 150 × 50, so the top right is at (200, 150).
  const auto corners = button.GetComponent<engine::RectTransform>()->ScreenCorners();
  EXPECT_NEAR(corners[0].x, 50, 1e-3f);
  EXPECT_NEAR(corners[0].y, 100, 1e-3f);
  EXPECT_NEAR(corners[2].x, 200, 1e-3f);
  EXPECT_NEAR(corners[2].y, 150, 1e-3f);
  // World positions of UI objects are screen pixels (of their pivots).
  EXPECT_NEAR(button.GetTransform().Position().x, 50, 1e-3f);
  EXPECT_NEAR(button.GetTransform().Position().y, 100, 1e-3f);
  EXPECT_NEAR(canvas.ScaleFactor(), 0.5f, 1e-6f);
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& object = MakeElement("e", canvas, {10, 10}, {100, 100});
  auto* rect = object.GetComponent<engine::RectTransform>();
  rect->ScreenCorners();                       // lays it out
  object.GetTransform().Translate({5, 7, 0});  // as a position tween would
  // The canvas keeps its default scale, where a unit is a pixel, so the move adds directly: 10 + 5
  // and 10 + 7. It has to be read back into the anchored position, or the next layout would undo
  // it.
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(15, 17));
  EXPECT_NEAR(rect->ScreenCorners()[0].x, 15, 1e-3f);
}

TEST_F(UiLayoutTest, WorldPositionsAreScreenPixels) {
  // A scaled canvas below a moved parent: a world position set by game code (a floating text
  // placed at a screen point) still lands on that pixel.
  engine::GameObject& holder = runtime.CreateObject("holder");
  // An odd offset and scale on the parent, so that either one leaking into the canvas would shift
  // or enlarge the result.
  holder.GetTransform().SetLocalPosition({7, 8, 9});
  holder.GetTransform().SetLocalScale({3, 3, 3});
  engine::Canvas& canvas = MakeCanvas("canvas", 0, &holder);
  canvas.Scaler().mode = engine::CanvasScaler::Mode::ScaleWithScreenSize;
  canvas.Scaler().referenceResolution = {500, 1000};  // factor 2 on the 1000 × 2000 screen
  runtime.Step(0.016);                                // the layout pass applies the new factor
  engine::GameObject& text = runtime.CreateObject("text", &canvas.GetGameObject());
  auto& rect = text.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({50, 20});
  // Sets the pivot's position. The pivot is left at its default, the centre, which is why the
  // middle of the corners is compared below.
  text.GetTransform().SetPosition({300, 400, 0});
  const auto corners = rect.ScreenCorners();
  EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 300, 1e-3f);
  EXPECT_NEAR((corners[0].y + corners[2].y) * 0.5f, 400, 1e-3f);
  EXPECT_NEAR(corners[2].x - corners[0].x, 100, 1e-3f);  // 50 layout units at factor 2
}

TEST_F(UiLayoutTest, ScreenResizeRelaysOutStretchedElements) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& bar = runtime.CreateObject("bar", &canvas);
  auto& rect = bar.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, 100});
  // The resize comes after the bar is set up and no frame follows, so the corners must be worked
  // out from the new size: the top is at 1200, the bottom 100 below it, and the right edge at 800.
  engine::Screen::SetSize(800, 1200);
  const auto corners = rect.ScreenCorners();
  EXPECT_NEAR(corners[0].y, 1100, 1e-3f);
  EXPECT_NEAR(corners[2].x, 800, 1e-3f);
}

}  // namespace
}  // namespace ui_test
