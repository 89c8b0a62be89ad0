/*
 * Checks an animator that counts a displayed ScientificFloat toward a target over time. A routine
 * on a host component advances the count as the runtime steps, and every change is formatted and
 * passed to a text callback. Completions queue up until a count lands, the animator is disposed or
 * it is destroyed. The fixture records formatted values and written texts, and a virtual clock
 * makes the number of frames decide how far a count has come.
 */
#include "numbers/animator/ScientificNumberAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/numbers/NumbersTestSupport.h"

namespace {

using Halvek::FloatingPoint::ScientificFloat;
using Halvek::FloatingPoint::ScientificNumberAnimator;
using numbers_test::HasParts;

constexpr double Frame = 0.1;  // seconds per frame on the virtual clock

class ScientificNumberAnimatorTest : public ::testing::Test {
 protected:
  // The formatter doubles as a probe: it stores the value as a double for numeric checks before
  // returning its text. The unique_ptr lets a test destroy the animator while a count is running.
  std::unique_ptr<ScientificNumberAnimator> MakeAnimator(ScientificFloat value) {
    return std::make_unique<ScientificNumberAnimator>(
        host, [this](const std::string& text) { texts.push_back(text); }, value,
        [this](const ScientificFloat& v) {
          shown.push_back(static_cast<double>(v));
          return v.ToString();
        });
  }

  // Declared before host, whose initializer creates its object through it.
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::Component& host = runtime.CreateObject("Counter").AddComponent<engine::Component>();
  std::vector<std::string> texts;  // every text written
  std::vector<double> shown;       // every value formatted
};

TEST_F(ScientificNumberAnimatorTest, ShowsTheValueAtOnceWithTheDefaultFormatter) {
  ScientificNumberAnimator animator(
      host, [this](const std::string& text) { texts.push_back(text); }, ScientificFloat(1.5f, 3));
  EXPECT_EQ(texts, (std::vector<std::string>{"1.5k"}));
  // Changing the format rewrites the text at once, without waiting for a new value.
  animator.SetFormat([](const ScientificFloat& v) { return v.ToString(); });
  EXPECT_EQ(texts.back(), "1.5E+3");
  animator.SetFormat({});  // back to the default
  EXPECT_EQ(texts.back(), "1.5k");
  EXPECT_EQ(animator.Behaviour(), &host);
}

TEST_F(ScientificNumberAnimatorTest, CountsEveryFrameAndEndsExactlyAtTheTarget) {
  auto animator = MakeAnimator(ScientificFloat());
  int completed = 0;
  animator->UpdateValue(ScientificFloat(1.0f, 2), 1.0f, [&] { ++completed; });
  EXPECT_TRUE(animator->IsAnimating());
  std::vector<double> perFrame;
  // The limit of 20 frames makes a count that never lands fail the test instead of hanging it.
  for (int frame = 0; frame < 20 && completed == 0; ++frame) {
    runtime.Step(Frame);
    perFrame.push_back(shown.back());
  }
  EXPECT_EQ(completed, 1);
  ASSERT_GE(perFrame.size(), 9u);
  // One second at 0.1 per frame is ten frames; one more or less is accepted because the elapsed
  // time is a rounded sum.
  ASSERT_LE(perFrame.size(), 11u);
  for (std::size_t i = 1; i < perFrame.size(); ++i) EXPECT_GT(perFrame[i], perFrame[i - 1]) << "frame " << i;
  for (double value : shown) EXPECT_LE(value, 100.0);
  // The count is linear, so five of ten frames reach half of 100.
  EXPECT_NEAR(perFrame[4], 50.0, 0.01);
  // The landing is compared exactly: the target itself must be stored, not the last interpolated
  // value.
  EXPECT_TRUE(HasParts(animator->GetValue(), {1.0f, 2}));
  EXPECT_EQ(texts.back(), "1E+2");
  EXPECT_FALSE(animator->IsAnimating());

  runtime.StepFrames(3, Frame);  // nothing moves once it has landed
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(texts.back(), "1E+2");
}

TEST_F(ScientificNumberAnimatorTest, AnInterruptedCountReversesFromTheValueShownAndRunsBothCompletions) {
  auto animator = MakeAnimator(ScientificFloat());
  std::vector<int> completions;
  animator->UpdateValue(ScientificFloat(1.0f, 2), 1.0f, [&] { completions.push_back(1); });
  runtime.StepFrames(5, Frame);
  const double halfway = shown.back();
  EXPECT_NEAR(halfway, 50.0, 0.01);

  const std::size_t interruptedAt = shown.size();
  // The new count starts from the value on display and gets its own full second. The earlier
  // completion stays queued, and both run in the order they were given once the second count
  // lands.
  animator->UpdateValue(ScientificFloat(2.0f, 1), 1.0f, [&] { completions.push_back(2); });
  EXPECT_TRUE(completions.empty());  // the first one waits for the count that replaced it
  runtime.Step(Frame);
  EXPECT_LT(shown.back(), halfway);
  EXPECT_NEAR(shown.back(), halfway - 3.0, 0.01);  // a tenth of the way from about 50 to 20
  for (int frame = 0; frame < 20 && completions.empty(); ++frame) runtime.Step(Frame);
  EXPECT_EQ(completions, (std::vector<int>{1, 2}));
  EXPECT_TRUE(HasParts(animator->GetValue(), {2.0f, 1}));
  // Covers everything shown since the interruption, so neither an overshoot nor a leftover step of
  // the first count can pass below the target.
  for (std::size_t i = interruptedAt; i < shown.size(); ++i) EXPECT_GE(shown[i], 20.0 - 1e-9);
}

TEST_F(ScientificNumberAnimatorTest, ATimerOfZeroCompletesBeforeReturning) {
  // A negative timer is treated like zero: the value lands and the completion runs inside
  // UpdateValue, with no frame stepped.
  for (float timer : {0.0f, -1.0f}) {
    auto animator = MakeAnimator(ScientificFloat(3.0f, 0));
    bool completed = false;
    animator->UpdateValue(ScientificFloat(7.5f, 4), timer, [&] {
      completed = true;
      EXPECT_EQ(texts.back(), "7.5E+4");  // the text is up to date when the completion runs
    });
    EXPECT_TRUE(completed) << timer;
    EXPECT_TRUE(HasParts(animator->GetValue(), {7.5f, 4}));
    EXPECT_FALSE(animator->IsAnimating());
  }
}

TEST_F(ScientificNumberAnimatorTest, ACompletionMayStartTheNextCount) {
  auto animator = MakeAnimator(ScientificFloat());
  bool secondDone = false;
  animator->UpdateValue(ScientificFloat(1.0f, 1), 0.0f,
                        [&] { animator->UpdateValue(ScientificFloat(2.0f, 1), 0.5f, [&] { secondDone = true; }); });
  // The inner count begins while the outer UpdateValue is still running its completion, so the
  // outer call must not clear the new animating state when it finishes.
  EXPECT_TRUE(animator->IsAnimating());
  runtime.StepFrames(6, Frame);
  EXPECT_TRUE(secondDone);
  EXPECT_TRUE(HasParts(animator->GetValue(), {2.0f, 1}));
}

TEST_F(ScientificNumberAnimatorTest, LandingChangesTheShownValueInPlace) {
  auto animator = MakeAnimator(ScientificFloat(1.0f, 0));
  int raised = 0;
  // Landing has to go through the setters of the existing object. Assigning a new value would keep
  // this handler but raise nothing, and listeners of the shown value would miss the change.
  const_cast<ScientificFloat&>(animator->GetValue()).PropertyChanged().Subscribe([&] { ++raised; });
  animator->UpdateValue(ScientificFloat(5.0f, 3), 0.0f);
  EXPECT_EQ(raised, 2);  // prefix and power
}

TEST_F(ScientificNumberAnimatorTest, DisposeRunsPendingCompletionsButLetsTheCountFinish) {
  auto animator = MakeAnimator(ScientificFloat());
  int completed = 0;
  animator->UpdateValue(ScientificFloat(1.0f, 2), 0.5f, [&] { ++completed; });
  runtime.Step(Frame);
  // The completion runs now, with the count only a fifth done, and is removed from the queue so
  // that the later landing does not run it again.
  animator->Dispose();
  EXPECT_EQ(completed, 1);
  runtime.StepFrames(10, Frame);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(HasParts(animator->GetValue(), {1.0f, 2}));
}

TEST_F(ScientificNumberAnimatorTest, DestroyingTheAnimatorStopsItsCountAndRunsItsCompletions) {
  auto animator = MakeAnimator(ScientificFloat());
  int completed = 0;
  animator->UpdateValue(ScientificFloat(1.0f, 2), 1.0f, [&] { ++completed; });
  runtime.Step(Frame);
  animator.reset();
  EXPECT_EQ(completed, 1);
  // Taken after the reset, so any text the destruction itself may write is not counted against the
  // routine.
  const std::size_t written = texts.size();
  runtime.StepFrames(12, Frame);  // the routine must not touch the destroyed animator
  EXPECT_EQ(texts.size(), written);
  // The routine must also be gone from the runtime, not merely idle.
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(ScientificNumberAnimatorTest, WithoutItsHostAnUpdateLandsAtOnce) {
  auto animator = MakeAnimator(ScientificFloat());
  int completed = 0;
  animator->UpdateValue(ScientificFloat(1.0f, 2), 1.0f, [&] { ++completed; });
  runtime.Destroy(host.GetGameObject());
  runtime.Step(Frame);  // the host goes at the end of this frame, and its routine with it
  runtime.StepFrames(12, Frame);
  // Losing the host stops the count without running its completion, which stays queued in the
  // animator.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(animator->Behaviour(), nullptr);

  // With no host left to run a routine, the one-second timer is ignored and the value lands
  // immediately. That landing also releases the completion stranded earlier, hence two calls.
  animator->UpdateValue(ScientificFloat(3.0f, 0), 1.0f, [&] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(HasParts(animator->GetValue(), {3.0f, 0}));
}

}  // namespace
