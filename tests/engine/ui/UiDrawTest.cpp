/*
 * Checks the order in which canvases and their elements are drawn, and the group alpha that
 * reaches each element. Every test builds a tree, steps a frame and reads what the boxes noted
 * while being drawn. The draw log keeps growing from frame to frame, so it has to be cleared
 * before the order of a later frame is compared.
 */
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class UiDrawTest : public UiFixture {
 protected:
  void Frame() { runtime.Step(0.016); }
};

TEST_F(UiDrawTest, CanvasesBySortingOrderThenHierarchyOrder) {
  engine::GameObject& top = MakeCanvas("top", 3).GetGameObject();
  engine::GameObject& bottom = MakeCanvas("bottom", -1).GetGameObject();
  engine::GameObject& panel = MakeElement("panel", bottom, {0, 0}, {10, 10});
  MakeElement("panelChild", panel, {0, 0}, {10, 10});
  MakeElement("panelSibling", bottom, {0, 0}, {10, 10});
  MakeElement("hidden", bottom, {0, 0}, {10, 10}).SetActive(false);
  MakeElement("overlay", top, {0, 0}, {10, 10});
  engine::GameObject& popup = MakeCanvas("popup", 7, &bottom).GetGameObject();
  // The popup lies inside the canvas sorted at -1, yet its content comes last: with the override
  // on, its own order of 7 counts, and that is above 3.
  popup.GetComponent<engine::Canvas>()->SetOverrideSorting(true);
  MakeElement("popupContent", popup, {0, 0}, {10, 10});
  Frame();
  EXPECT_EQ(drawLog, (Events{"panel", "panelChild", "panelSibling", "overlay", "popupContent"}));

  // Reordering siblings reorders the drawing.
  drawLog.clear();
  // This moves the panel behind the popup in the hierarchy as well, but the popup still draws last
  // because it sorts on its own.
  panel.SetAsLastSibling();
  Frame();
  EXPECT_EQ(drawLog, (Events{"panelSibling", "panel", "panelChild", "overlay", "popupContent"}));
}

TEST_F(UiDrawTest, GroupAlphaMultipliesDownTheTree) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  engine::GameObject& outer = MakeElement("outer", canvas, {0, 0}, {10, 10});
  engine::GameObject& inner = MakeElement("inner", outer, {0, 0}, {10, 10});
  engine::GameObject& leaf = MakeElement("leaf", inner, {0, 0}, {10, 10});
  outer.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  Frame();
  EXPECT_FLOAT_EQ(outer.GetComponent<Box>()->lastAlpha, 0.5f);
  // Both groups above the leaf count: 0.5 × 0.5 = 0.25.
  EXPECT_FLOAT_EQ(leaf.GetComponent<Box>()->lastAlpha, 0.25f);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(leaf), 0.25f);

  // The inner group now cuts off the outer one, leaving only its own 0.5.
  innerGroup.SetIgnoreParentGroups(true);
  Frame();
  EXPECT_FLOAT_EQ(leaf.GetComponent<Box>()->lastAlpha, 0.5f);
  // The same 0.5 now comes from the outer group. A disabled group adds no alpha and no longer cuts
  // off its parents; if it still did, the leaf would be at 1.
  innerGroup.SetEnabled(false);
  Frame();
  EXPECT_FLOAT_EQ(leaf.GetComponent<Box>()->lastAlpha, 0.5f);
  // Alpha is limited to 1 when it is set.
  innerGroup.SetAlpha(7.0f);
  EXPECT_EQ(innerGroup.Alpha(), 1.0f);
}

TEST_F(UiDrawTest, NothingIsDrawnOnceTheCanvasIsGone) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  MakeElement("e", canvas, {0, 0}, {10, 10});
  runtime.Destroy(canvas);
  Frame();  // drawn once more: destruction takes effect at the end of the frame
  drawLog.clear();
  Frame();
  EXPECT_TRUE(drawLog.empty());
}

}  // namespace
}  // namespace ui_test
