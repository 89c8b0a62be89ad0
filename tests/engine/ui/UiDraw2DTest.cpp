// The real graphics through Draw2D, with its recorder switched on as a window would.
#include "engine/render/detail/Draw2DList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Recording is a global switch, so the destructor turns it off again for the tests that follow.
class UiDraw2DTest : public UiFixture {
 protected:
  UiDraw2DTest() { engine::detail::SetDraw2DRecording(true); }
  ~UiDraw2DTest() override { engine::detail::SetDraw2DRecording(false); }
  // Returns a reference, not a copy. The next call clears the current list first, so a test should
  // read what it needs from one frame before asking for another.
  const engine::detail::Draw2DList& Frame() {
    engine::detail::CurrentDraw2D().Clear();  // the presenter ignores stale lists; here, drop them
    runtime.Step(0.016);
    return engine::detail::CurrentDraw2D();
  }
};

TEST_F(UiDraw2DTest, ImageQuadCarriesItsCornersAndEveryAlpha) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& panel = MakeElement("panel", canvas, {0, 0}, {1000, 2000}, false);
  panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  engine::GameObject& object = MakeElement("image", panel, {100, 200}, {300, 400}, false);
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor({1, 0.5f, 0.25f, 0.8f});
  image.SetTint({0.5f, 1, 1, 1});
  const auto& list = Frame();
  // A quad is two triangles of three vertices. Vertex 0 is the bottom-left corner and vertex 2 the
  // opposite one: (100, 200) plus the size (300, 400) gives (400, 600).
  ASSERT_EQ(list.vertices.size(), 6u);
  EXPECT_EQ(list.vertices[0].position, glm::vec2(100, 200));
  EXPECT_EQ(list.vertices[2].position, glm::vec2(400, 600));
  // Colour and tint multiply per channel, so red is 1 × 0.5 = 0.5. Alpha takes the panel's group
  // as well: 0.8 × 1 × 0.5 = 0.4.
  EXPECT_NEAR(list.vertices[0].color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);

  panel.GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f);  // fully faded: nothing to draw
  EXPECT_TRUE(Frame().vertices.empty());
}

TEST_F(UiDraw2DTest, TextStaysInsideItsScaledRect) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& object = MakeElement("label", canvas, {100, 100}, {400, 100}, false);
  // With the pivot fixed at (100, 100), doubling the size makes the element cover (100, 100) to
  // (900, 300).
  object.GetTransform().SetLocalScale({2, 2, 1});  // turns about the bottom-left pivot
  auto& text = object.AddComponent<engine::Text>();
  text.SetText("Sell");
  text.SetFontSize(40);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  const auto& list = Frame();
  // Four letters, each a quad of six vertices.
  ASSERT_EQ(list.vertices.size(), 4u * 6u);
  // Both start far beyond the opposite end, so the first vertex replaces them.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& v : list.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_GT(lo.x, 100.0f);
  EXPECT_LT(hi.x, 900.0f);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 500.0f, 20.0f);  // centred in the 800 px wide scaled rect
  EXPECT_GT(hi.y - lo.y, 40.0f);                     // glyphs scaled with the element
}

TEST_F(UiDraw2DTest, MaskedGraphicsShareOneClippedBatch) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& area = MakeElement("area", canvas, {100, 100}, {200, 200}, false);
  area.AddComponent<engine::RectMask2D>();
  // The rows start at 0, 80 and 160 and are 60 high, so the last one reaches 220 in an area of 200
  // and sticks out of the mask.
  for (int i = 0; i < 3; ++i)
    MakeElement("row", area, {0, static_cast<float>(i) * 80.0f}, {200, 60}, false).AddComponent<engine::Image>();
  engine::GameObject& lifted = MakeElement("lifted", area, {0, 0}, {200, 60}, false);
  // A graphic that opts out of masking can't join the rows' batch, although it is a child of the
  // same masked area.
  lifted.AddComponent<engine::Image>().SetMaskable(false);
  const auto& list = Frame();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_TRUE(list.batches[0].clipped);
  EXPECT_EQ(list.batches[0].count, 3u * 6u);
  // The clip is the masked area in screen pixels: its corner at (100, 100) plus its size of 200
  // each way.
  EXPECT_EQ(list.batches[0].clip.Min(), glm::vec2(100, 100));
  EXPECT_EQ(list.batches[0].clip.Max(), glm::vec2(300, 300));
  EXPECT_FALSE(list.batches[1].clipped);
  EXPECT_TRUE(list.clips.empty());  // every clip pushed was popped
}

}  // namespace
}  // namespace ui_test
