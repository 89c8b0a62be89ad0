/*
 * Checks that tweens on rects, images, materials and canvas groups write the expected values as
 * simulated time advances. The tests start tweens on the shared element's components or on a local
 * material, step the fixture's runtime in quarter seconds and read the property back. Two such
 * steps cover the 0.5 second tweens, which is when end values are compared.
 */
#include "engine/tween/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

namespace tweens = engine::tweens;

class UiTweens : public tween_test::TweenFixture {
 protected:
  engine::GameObject& element = runtime.CreateObject("element");
  engine::RectTransform& rect = element.AddComponent<engine::RectTransform>();
  engine::Image& image = element.AddComponent<engine::Image>();
};

TEST_F(UiTweens, RectPositionAndSize) {
  rect.SetAnchoredPosition({10, 20});
  // Linear easing makes the midpoint easy to work out: after 0.25 of 0.5 seconds, x is 10 + 20 / 2
  // = 20 and y is 20 + 20 / 2 = 30.
  tweens::AnchorPos(rect, {30, 40}, 0.5f)->SetEase(engine::Ease::Linear);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 20.0f);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 30.0f);
  runtime.Step(0.25);
  tweens::AnchorPosY(rect, 0, 0.5f);  // x stays where it is
  tweens::SizeDelta(rect, {100, 50}, 0.5f);
  runtime.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(rect.SizeDelta().x, 100.0f);
  EXPECT_FLOAT_EQ(rect.SizeDelta().y, 50.0f);
}

TEST_F(UiTweens, ColoursAndFades) {
  image.SetColor({1, 0, 0, 1});
  tweens::Color(image, {0, 0, 1, 0.5f}, 0.5f)->SetEase(engine::Ease::Linear);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(image.Color().r, 0.5f);
  EXPECT_FLOAT_EQ(image.Color().a, 0.75f);
  runtime.Step(0.25);
  tweens::Fade(image, 0.0f, 0.5f);
  runtime.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(image.Color().b, 1.0f);  // a fade leaves the colour alone
  EXPECT_FLOAT_EQ(image.Color().a, 0.0f);

  engine::Material material(engine::ShaderKind::Unlit, {1, 1, 1, 1});
  tweens::Fade(material, 0.25f, 0.5f);
  runtime.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(material.GetColor().a, 0.25f);
  tweens::Color(material, {0, 0, 0, 1}, 1.0f);
  // The count of 1 covers just this unfinished tween, as the fade on the same material has already
  // ended. Killing it also keeps it from outliving its local target.
  EXPECT_EQ(tweens::Kill(&material), 1);

  auto& group = element.AddComponent<engine::CanvasGroup>();
  tweens::Fade(group, 0.0f, 0.5f);
  runtime.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

TEST_F(UiTweens, TweensOfAComponentDieWithTheComponent) {
  auto onImage = tweens::Fade(image, 0.0f, 1.0f);
  auto onRect = tweens::AnchorPosX(rect, 5, 1.0f);
  EXPECT_EQ(tweens::Kill(&image), 1);
  onImage = tweens::Fade(image, 0.0f, 1.0f);
  runtime.Destroy(image);  // the object and its rect stay
  // Half a second is short of both one-second durations, so the fade cannot be inactive merely
  // because it finished.
  runtime.StepFrames(2, 0.25);
  EXPECT_FALSE(onImage->IsActive());
  EXPECT_TRUE(onRect->IsActive());
  EXPECT_TRUE(logs.lines.empty());
}

}  // namespace
