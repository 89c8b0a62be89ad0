/*
 * Checks the full-screen cover that hides level changes: its timing, its alpha, the callbacks at
 * the end of each fade and the single shared instance. BeginTransition fades the cover in and
 * EndTransition fades it out and deactivates its object. The cases run on the base fixture's
 * scene, where both fades take 0.5 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using namespace flow_test;

using CrossfadeTest = FlowScene;

TEST_F(CrossfadeTest, TheCoverIsHiddenUntilItIsFirstUsed) {
  EXPECT_FALSE(coverObject->ActiveSelf());
  EXPECT_EQ(S::CrossfadeBehaviour::Instance(), cover);
}

TEST_F(CrossfadeTest, FadesInThenOutOnUnscaledTime) {
  engine::Time::SetTimeScale(0);  // a paused game still changes levels
  int covered = 0, cleared = 0;
  cover->BeginTransition([&] { ++covered; });
  EXPECT_TRUE(coverObject->ActiveSelf());
  // The image was authored with alpha 1, so the fade-in itself has to start it from 0.
  EXPECT_FLOAT_EQ(coverImage->Alpha(), 0.0f);
  const double fadeIn = SecondsUntil([&] { return covered > 0; });
  EXPECT_NEAR(fadeIn, kFadeIn, 2 * kFrame);
  EXPECT_FLOAT_EQ(coverImage->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(coverImage->Color().r, 0.1f) << "the authored colour is the covering colour";

  cover->EndTransition([&] { ++cleared; });
  const double fadeOut = SecondsUntil([&] { return cleared > 0; });
  EXPECT_NEAR(fadeOut, kFadeOut, 2 * kFrame);
  EXPECT_FLOAT_EQ(coverImage->Alpha(), 0.0f);
  EXPECT_FALSE(coverObject->ActiveSelf());
  EXPECT_EQ(covered, 1);
  engine::Time::SetTimeScale(1);
}

TEST_F(CrossfadeTest, AHalfCoveredScreenClearsInHalfTheTime) {
  cover->BeginTransition(nullptr);
  // Runs past the end of the fade-in, so that the running fade does not overwrite the alpha set by
  // hand below.
  Seconds(kFadeIn + 0.1);
  coverImage->SetAlpha(0.5f);
  bool cleared = false;
  cover->EndTransition([&] { cleared = true; });
  const double fadeOut = SecondsUntil([&] { return cleared; });
  // The duration scales with the alpha left to clear: 0.5 of the 0.5 s fade gives 0.25 s.
  EXPECT_NEAR(fadeOut, kFadeOut / 2, 2 * kFrame);
}

TEST_F(CrossfadeTest, ANewFadeCompletesTheRunningOneFirst) {
  int covered = 0;
  bool cleared = false;
  cover->BeginTransition([&] { ++covered; });
  Seconds(kFadeIn / 2);
  cover->EndTransition([&] { cleared = true; });
  // The fade-in was cut short by completing it: its callback ran, once, and the cover was full.
  EXPECT_EQ(covered, 1);
  SecondsUntil([&] { return cleared; });
  EXPECT_TRUE(cleared);
  EXPECT_FALSE(coverObject->ActiveSelf());

  cover->BeginTransition([&] { ++covered; });
  cover->BeginTransition([&] { ++covered; });
  // The count was 1. The second call completed the first one's fade at once, which makes 2, and
  // its own callback is still waiting for its fade to end.
  EXPECT_EQ(covered, 2);
  SecondsUntil([&] { return covered == 3; });
  EXPECT_EQ(covered, 3);
  EXPECT_FLOAT_EQ(coverImage->Alpha(), 1.0f);
}

TEST_F(CrossfadeTest, ASecondCoverRemovesItselfAndTheFirstStays) {
  engine::GameObject& second = runtime.CreateObject("SecondCover");
  second.AddComponent<engine::Image>();
  // The reference is taken before the component is added and turns false once the object is
  // destroyed, so it can be tested where a plain pointer could not.
  engine::Ref<engine::GameObject> secondRef(&second);
  second.AddComponent<S::CrossfadeBehaviour>();
  runtime.Step(kFrame);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(S::CrossfadeBehaviour::Instance(), cover);
}

TEST_F(CrossfadeTest, ACoverWithoutAnImageStillLetsTheCycleGoOn) {
  // The first cover has to be gone at once, or the bare one would count as a second cover and
  // remove itself. The fixture's cover pointers are invalid from here on.
  runtime.DestroyImmediate(*coverObject);
  engine::GameObject& bare = runtime.CreateObject("BareCover");
  auto& bareCover = bare.AddComponent<S::CrossfadeBehaviour>();
  ASSERT_EQ(S::CrossfadeBehaviour::Instance(), &bareCover);
  bool covered = false, cleared = false;
  bareCover.BeginTransition([&] { covered = true; });
  bareCover.EndTransition([&] { cleared = true; });
  // No frame has run since the two calls: with nothing to fade, both callbacks come immediately,
  // so a level change does not hang.
  EXPECT_TRUE(covered);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(logs.Contains("CrossfadeBehaviour needs an Image"));
}

}  // namespace
