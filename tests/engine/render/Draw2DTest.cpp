/*
 * Issues immediate-mode 2D calls and inspects the vertices and batches they record, without
 * drawing to a window. Recording is a process-wide switch that the fixture turns on and off again,
 * and the current list is read through List(). The headless test leaves recording off and checks
 * that drawing adds nothing while text can still be measured.
 */
#include "engine/render/Draw2D.h"

#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Draw2DList.h"
#include "tests/engine/render/SceneFixture.h"

namespace {

using engine::Draw2D;
using engine::Rect2D;

struct Draw2DTest : ::testing::Test {
  Draw2DTest() { engine::detail::SetDraw2DRecording(true); }
  ~Draw2DTest() override { engine::detail::SetDraw2DRecording(false); }
  const engine::detail::Draw2DList& List() const { return engine::detail::CurrentDraw2D(); }
  render_test::SceneFixture scene;
};

TEST_F(Draw2DTest, RectsAndTextShareOneBatchUntilTextureOrClipChanges) {
  engine::TextStyle style;
  Draw2D::DrawRect({0, 0, 100, 50}, {1, 0, 0, 1});
  Draw2D::DrawText("Sell", {0, 0, 100, 50}, style);
  Draw2D::DrawRect({10, 10, 10, 10}, {0, 0, 1, 1}, nullptr);
  ASSERT_EQ(List().batches.size(), 1u);
  // Each quad is two triangles, so six vertices: 6 * (2 + 4) = 36. The plain rects and the glyphs
  // must share a texture binding, or the text would split the batch.
  EXPECT_EQ(List().batches[0].count, 6u * (2 + 4));  // two rects and four glyphs

  auto texture = engine::Texture::White();
  // Naming the white texture explicitly opens a second batch, although it is a different route to
  // a plain rect. The clip then opens the third with the same texture.
  Draw2D::DrawRect({0, 0, 5, 5}, {1, 1, 1, 1}, texture.get());
  Draw2D::PushClip({0, 0, 50, 50});
  // The clips span 0 to 50 and 25 to 75 on each axis, so their overlap starts at 25 and is 25
  // wide.
  Draw2D::PushClip({25, 25, 50, 50});
  Draw2D::DrawRect({0, 0, 5, 5}, {1, 1, 1, 1}, texture.get());
  Draw2D::PopClip();
  Draw2D::PopClip();
  ASSERT_EQ(List().batches.size(), 3u);
  EXPECT_TRUE(List().batches[2].clipped);
  // Nested clips intersect.
  EXPECT_EQ(List().batches[2].clip.x, 25.0f);
  EXPECT_EQ(List().batches[2].clip.width, 25.0f);
}

TEST_F(Draw2DTest, InvisibleDrawsAndEmptyClipsRecordNothing) {
  Draw2D::DrawRect({0, 0, 10, 10}, {1, 1, 1, 0});
  Draw2D::PushClip({0, 0, 10, 10});
  // The clips cover 0 to 10 and 20 to 30, which do not overlap, so even the opaque rect is
  // dropped. The first rect is dropped for its zero alpha.
  Draw2D::PushClip({20, 20, 10, 10});
  Draw2D::DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
  EXPECT_TRUE(List().vertices.empty());
}

TEST_F(Draw2DTest, EachFrameStartsWithAnEmptyList) {
  Draw2D::DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
  scene.runtime.Step(0.016);
  Draw2D::DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
  // Six vertices make one rect: the step discarded the one drawn before it, or there would be
  // twelve.
  EXPECT_EQ(List().vertices.size(), 6u);
}

TEST_F(Draw2DTest, RotationTurnsCornersAboutThePivot) {
  Draw2D::DrawRect({0, 0, 10, 20}, {1, 1, 1, 1}, engine::Texture::White().get(), {0, 0, 1, 1}, 90, {0, 0});
  const auto& v = List().vertices;
  ASSERT_EQ(v.size(), 6u);
  // Bottom-right (10, 0) turns a quarter counter-clockwise about the bottom-left to (0, 10).
  EXPECT_NEAR(v[1].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v[1].position.y, 10.0f, 1e-4f);
}

TEST(Draw2DHeadless, CallsAreCheapNoOpsButMeasuringWorks) {
  engine::detail::SetDraw2DRecording(false);
  EXPECT_FALSE(Draw2D::IsActive());
  Draw2D::DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
  EXPECT_TRUE(engine::detail::CurrentDraw2D().vertices.empty());
  engine::TextStyle style;
  style.size = 48;
  const glm::vec2 one = Draw2D::MeasureText("Keep", style);
  // Width is that of the widest line and height grows by one line height per line, so repeating
  // the same line doubles only the height.
  const glm::vec2 two = Draw2D::MeasureText("Keep\nKeep", style);
  EXPECT_GT(one.x, 48.0f);
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
}

}  // namespace
