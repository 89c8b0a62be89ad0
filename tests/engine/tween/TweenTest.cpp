/*
 * Checks single tweens from creation to death: easing, delays, loops, callbacks, pausing, jumping,
 * killing and links to objects. Most tests tween the fixture's float linearly, advance a virtual
 * clock by exact frames and compare the value with a simple proportion. Tweens move after Update
 * and before LateUpdate, and a handle can still be asked about its tween after that tween has
 * died. The later tests cover callbacks that create, kill or release things while tweens are being
 * advanced, and tweens that outlast their object or runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::LoopType;
namespace tweens = engine::tweens;
using tween_test::TweenFixture;

TEST_F(TweenFixture, ValueFollowsTheEaseAndTheTweenDiesAtTheEnd) {
  auto tween = tweens::To([this] { return value; }, [this](float v) { value = v; }, 8.0f, 1.0f);  // default ease
  runtime.Step(0.5);
  EXPECT_FLOAT_EQ(value, 6.0f);  // OutQuad at one half: 0.75 of the way
  EXPECT_TRUE(tween->IsActive());
  EXPECT_FLOAT_EQ(tween->Elapsed(), 0.5f);
  runtime.Step(0.5);
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_EQ(tweens::ActiveCount(), 0);
  runtime.Step(0.5);  // a dead tween writes nothing more
  value = 1;
  // The value was changed by hand after the tween died; if the tween still wrote, this frame would
  // put back 8.
  runtime.Step(0.5);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, ZeroOrBadDurationJumpsToTheEndInTheFirstFrame) {
  // Negative and NaN durations are treated as 0. NaN needs its own case because a test such as
  // duration < 0 is false for it.
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    value = 0;
    auto tween = Linear(5.0f, duration);
    EXPECT_FLOAT_EQ(tween->Duration(), 0.0f);
    // Even a tween without duration waits for a frame: it writes its end value here, not when it
    // is made.
    runtime.Step(0.01);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(tween->IsComplete());
  }
}

// Records what it sees of a tweened value in each phase of the frame.
class PhaseProbe : public engine::Component {
 public:
  // Read in Update without a check, so it has to be set before the first frame in which the probe
  // updates.
  float* value = nullptr;
  // -1 is a value the tweens here never produce, so it marks a phase that has not run.
  float seenInUpdate = -1, seenInLateUpdate = -1;
  std::function<void()> inUpdate, inLateUpdate;

 protected:
  void Update() override {
    seenInUpdate = *value;
    // The member is emptied before the function runs, so the action happens in one frame only and
    // may even set a new one.
    if (inUpdate) std::exchange(inUpdate, nullptr)();
  }
  void LateUpdate() override {
    seenInLateUpdate = *value;
    if (inLateUpdate) std::exchange(inLateUpdate, nullptr)();
  }
};

TEST_F(TweenFixture, TweensMoveAfterUpdateAndBeforeLateUpdate) {
  auto& probe = runtime.CreateObject("probe").AddComponent<PhaseProbe>();
  probe.value = &value;
  runtime.Step(0.25);  // Start runs
  Linear(4.0f, 1.0f);
  // The tween goes from 0 to 4 in 1 s, so this frame takes it to 1. Update still sees 0 and
  // LateUpdate already sees 1.
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(probe.seenInUpdate, 0.0f);
  EXPECT_FLOAT_EQ(probe.seenInLateUpdate, 1.0f);

  // Made in Update: advances by that whole frame. Made in LateUpdate: waits for the next frame.
  float fromUpdate = 0, fromLateUpdate = 0;
  probe.inUpdate = [&] {
    tweens::To([&] { return fromUpdate; }, [&](float v) { fromUpdate = v; }, 1.0f, 1.0f)->SetEase(engine::Ease::Linear);
  };
  probe.inLateUpdate = [&] {
    tweens::To([&] { return fromLateUpdate; }, [&](float v) { fromLateUpdate = v; }, 1.0f, 1.0f)
        ->SetEase(engine::Ease::Linear);
  };
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(fromUpdate, 0.25f);
  EXPECT_FLOAT_EQ(fromLateUpdate, 0.0f);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(fromUpdate, 0.5f);
  EXPECT_FLOAT_EQ(fromLateUpdate, 0.25f);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
  Linear(10.0f, 1.0f);
  auto second = Linear(20.0f, 1.0f);
  // The delay ends just as the first tween reaches 10. The callback records the value at that
  // moment, the one the second tween starts from.
  second->SetDelay(1.0f).OnStart([this] { calls.push_back("start at " + std::to_string(static_cast<int>(value))); });
  Frames(2, 0.5);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FLOAT_EQ(second->Elapsed(), 0.0f);
  runtime.Step(0.5);
  // Half way from 10 to 20. Had the start been read when the tween was made, at 0, the value would
  // be 10 here.
  EXPECT_FLOAT_EQ(value, 15.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start at 10"}));
}

TEST_F(TweenFixture, LoopsAtChosenTimes) {
  struct Case {
    LoopType type;
    double at;
    float expected;
  };
  // A loop lasts 1 s and covers 10. At 1.25 s Restart is at 2.5 again and Yoyo on its way back at
  // 7.5; at 2.75 s Incremental has 20 from two loops plus 7.5. At 3.5 s all have ended, and three
  // yoyo loops, an odd number, finish at the far end.
  const Case cases[] = {
      {LoopType::Restart, 0.5, 5.0f},       {LoopType::Restart, 1.25, 2.5f},     {LoopType::Restart, 2.75, 7.5f},
      {LoopType::Restart, 3.5, 10.0f},      {LoopType::Yoyo, 0.5, 5.0f},         {LoopType::Yoyo, 1.25, 7.5f},
      {LoopType::Yoyo, 2.25, 2.5f},         {LoopType::Yoyo, 3.5, 10.0f},        {LoopType::Incremental, 1.5, 15.0f},
      {LoopType::Incremental, 2.75, 27.5f}, {LoopType::Incremental, 3.5, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.at));
    value = 0;
    auto tween = Linear(10.0f, 1.0f);
    tween->SetLoops(3, c.type);
    for (double t = 0; t < c.at - 1e-9; t += 0.25) runtime.Step(0.25);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    EXPECT_EQ(tween->IsActive(), c.at < 3.0);
    // Cases that stop before 3 s leave a live tween, which would write the same value during the
    // next case.
    tween->Kill();
  }
}

TEST_F(TweenFixture, YoyoOfTwoLoopsEndsWhereItStarted) {
  value = 2;
  auto tween = Linear(4.0f, 0.5f);
  tween->SetLoops(2, LoopType::Yoyo);
  Frames(4, 0.25);
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenFixture, InfiniteLoopsNeverEndAndCountEachStep) {
  auto tween = Linear(1.0f, 0.5f);
  int steps = 0;
  tween->SetLoops(-1).OnStepComplete([&] { ++steps; });
  // 41 frames are 10.25 s: 20 whole loops of 0.5 s and half of the next, hence 20 steps and a
  // value of 0.5.
  Frames(41, 0.25);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_EQ(steps, 20);
  // Duration counts all loops unless told otherwise, so it is infinite here; passing false gives
  // one loop.
  EXPECT_TRUE(std::isinf(tween->Duration()));
  EXPECT_FLOAT_EQ(tween->Duration(false), 0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, CallbacksRunInOrder) {
  auto tween = Linear(1.0f, 0.5f);
  tween->SetLoops(2)
      .OnStart([this] { calls.push_back("start"); })
      .OnUpdate([this] { calls.push_back("update"); })
      .OnStepComplete([this] { calls.push_back("step"); })
      .OnComplete([this] { calls.push_back("complete"); })
      .OnKill([this] { calls.push_back("kill"); });
  Frames(4, 0.25);
  // Two loops of two frames each. The step follows the update of the frame that ends a loop, and
  // in the last frame complete and kill come after it, in that order.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                             "complete", "kill"}));
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    float expected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {{false, 2.5f, {"kill"}}, {true, 10.0f, {"complete", "kill"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    value = 0;
    calls.clear();
    auto tween = Linear(10.0f, 1.0f);
    tween->OnComplete([this] { calls.push_back("complete"); }).OnKill([this] { calls.push_back("kill"); });
    runtime.Step(0.25);
    tween->Kill(c.complete);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(tween->IsComplete(), c.complete);
    // Completion was not asked for in the first case, so a late Kill(true) must not bring it about
    // afterwards.
    tween->Kill(true);  // dead: nothing happens again
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(TweenFixture, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  auto tween = Linear(10.0f, 1.0f);
  tween->SetLoops(-1, LoopType::Incremental);
  // At 1.25 s the tween is in its second loop, which runs from 10 to 20. An endless tween has no
  // last loop, so Complete goes to the end of this one.
  Frames(5, 0.25);  // in the second loop
  tween->Complete();
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenFixture, CompletingDuringTheDelayStillReadsTheStartValue) {
  value = 3;
  auto tween = Linear(5.0f, 1.0f);
  bool started = false;
  tween->SetDelay(2.0f).SetRelative().OnStart([&] { started = true; });
  runtime.Step(0.5);
  // Only 0.5 s of the 2 s delay has passed, so the start value is still unread. Complete has to
  // run the start first: it reads 3, adds the relative 5 and ends at 8.
  tween->Complete();
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenFixture, KillByTargetAndKillAll) {
  // These serve only as addresses to tell the targets apart; the tweens all write the fixture's
  // value.
  int a = 0, b = 0;
  for (int i = 0; i < 3; ++i) Linear(1.0f, 1.0f)->SetTarget(&a);
  Linear(1.0f, 1.0f)->SetTarget(&b);
  auto paused = Linear(1.0f, 1.0f);
  paused->Pause();
  EXPECT_EQ(tweens::ActiveCount(), 5);
  // A paused tween is still active but does not count as playing.
  EXPECT_EQ(tweens::PlayingCount(), 4);
  EXPECT_EQ(tweens::Kill(&a), 3);
  EXPECT_EQ(tweens::Kill(&a), 0);
  EXPECT_EQ(tweens::Kill(nullptr), 0);  // the untargeted one is not caught by a null target
  // The two left are the one with the second target and the paused one.
  EXPECT_EQ(tweens::KillAll(), 2);
  EXPECT_EQ(tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, KillAllWithCompletionRunsEveryCompletion) {
  int completed = 0;
  // Endless tweens would never complete by themselves, so the three completions counted below come
  // from KillAll.
  for (int i = 0; i < 3; ++i) Linear(1.0f, 1.0f)->SetLoops(-1).OnComplete([&] { ++completed; });
  runtime.Step(0.25);
  EXPECT_EQ(tweens::KillAll(true), 3);
  EXPECT_EQ(completed, 3);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTimeIsStopped) {
  float scaled = 0, unscaled = 0;
  tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)->SetEase(engine::Ease::Linear);
  tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      ->SetEase(engine::Ease::Linear)
      .SetUpdate(engine::TimeMode::Unscaled);
  bool called = false;
  tweens::DelayedCall(
      0.5f, [&] { called = true; }, engine::TimeMode::Unscaled);
  engine::Time::SetTimeScale(0);
  // At a time scale of 0 the frames still last 0.25 s of unscaled time, so the delayed call falls
  // due at 0.5 s.
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_TRUE(called);
  engine::Time::SetTimeScale(2);
  runtime.Step(0.25);
  // At a scale of 2 the 0.25 s frame advances the scaled tween by 0.5 and the unscaled one by
  // 0.25.
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenFixture, RelativeFromAndSnapping) {
  value = 2;
  Linear(4.0f, 1.0f)->SetRelative();
  Frames(4, 0.25);
  // Relative makes the end an offset: 2 + 4 = 6.
  EXPECT_FLOAT_EQ(value, 6.0f);

  // From: the given value shows at once, even during a delay, and it plays back to where it was.
  value = 3;
  Linear(9.0f, 1.0f)->SetDelay(1.0f).From();
  EXPECT_FLOAT_EQ(value, 9.0f);
  Frames(4, 0.25);
  EXPECT_FLOAT_EQ(value, 9.0f);
  // The delay is over, and half way back from 9 to 3 is 6.
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(value, 6.0f);
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(value, 3.0f);

  value = 0;
  Linear(10.0f, 1.0f)->SetSnapping(true);
  runtime.Step(0.125);  // 1.25
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, PausePlayGotoAndRestart) {
  auto tween = Linear(8.0f, 1.0f);
  runtime.Step(0.25);
  tween->Pause();
  EXPECT_FALSE(tween->IsPlaying());
  // One whole second, the length of the tween, passes without effect because it is paused.
  Frames(4, 0.25);
  EXPECT_FLOAT_EQ(value, 2.0f);
  tween->Play();
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(value, 4.0f);
  tween->Goto(0.75f);
  EXPECT_FLOAT_EQ(value, 6.0f);
  tween->Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(tween->Elapsed(), 0.0f);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(value, 2.0f);
  tween->Goto(5.0f);  // past the end: completes
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweens) {
  auto tween = Linear(10.0f, 1.0f);
  // Sized once and never resized: the tweens made below hold references to its elements.
  std::vector<float> others(600, 0.0f);
  tween->OnUpdate([&] {
    tween->Kill();               // from inside its own callback
    for (float& other : others)  // grows the pool while the runner walks it
      tweens::To([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 1.0f)
          ->SetEase(engine::Ease::Linear);
  });
  runtime.Step(0.25);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FLOAT_EQ(others.front(), 0.0f);  // made during the pass: moves from the next frame
  EXPECT_EQ(tweens::ActiveCount(), 600);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(others.front(), 0.25f);
  EXPECT_FLOAT_EQ(others.back(), 0.25f);
  // The value was written before the callback killed the tween, so it keeps the 2.5 of that one
  // frame.
  EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenFixture, ACallbackMayReplaceItselfOnItsOwnTween) {
  auto tween = Linear(1.0f, 0.5f);
  std::string big(200, 'x');  // a capture too large to sit inside the function object
  tween->SetLoops(2).OnStepComplete([this, tween, big] {
    tween->OnStepComplete([this] { calls.push_back("second"); });
    // Reads a capture after the callback has been replaced. The running function and what it holds
    // must therefore stay alive until it returns.
    calls.push_back("first " + std::to_string(big.size()));
  });
  Frames(4, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 200", "second"}));
}

// Released with the callbacks of a finished tween; starts another tween from its destructor.
struct StartsTweenWhenReleased {
  float* value;
  ~StartsTweenWhenReleased() {
    // The pointer is copied into each lambda; capturing the object would leave them reading a
    // member of something already destroyed.
    tweens::To([v = value] { return *v; }, [v = value](float x) { *v = x; }, 1.0f, 1.0f)->SetEase(engine::Ease::Linear);
  }
};

TEST_F(TweenFixture, WhatCallbacksHoldMayMakeTweensWhenReleased) {
  float later = 0;
  {
    // After this scope the callback holds the last reference, so the destructor runs when the
    // tween's callbacks are released.
    auto holder = std::make_shared<StartsTweenWhenReleased>();
    holder->value = &later;
    Linear(1.0f, 0.25f)->OnComplete([holder] {});
  }
  runtime.Step(0.25);  // completes; its callbacks are released after the pass
  // The finished tween is gone; the one counted is the one started by the destructor.
  EXPECT_EQ(tweens::ActiveCount(), 1);
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(later, 0.25f);  // advanced once a frame, though it took the freed slot
  runtime.Step(0.25);
  EXPECT_FLOAT_EQ(later, 0.5f);
}

TEST_F(TweenFixture, LinkedTweensDieQuietlyWithTheirObject) {
  auto& object = runtime.CreateObject("mover");
  auto tween = Linear(10.0f, 1.0f);
  tween->SetLink(object)
      .OnUpdate([this] { calls.push_back("update"); })
      .OnComplete([this] { calls.push_back("complete"); })
      .OnKill([this] { calls.push_back("kill"); });
  runtime.Step(0.25);
  runtime.Destroy(object);  // gone at the end of this frame
  // The object still exists during this frame, so the value goes from 2.5 to 5. In the frame after
  // it nothing is written and no callback runs, not even the one for the kill.
  runtime.Step(0.25);
  calls.clear();
  runtime.Step(0.25);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_TRUE(logs.lines.empty());
}

TEST_F(TweenFixture, CompletingATweenOfADestroyedObjectRunsNothing) {
  auto& object = runtime.CreateObject("mover");
  auto tween = Linear(10.0f, 1.0f);
  tween->SetLink(object).OnComplete([this] { calls.push_back("complete"); });
  runtime.DestroyImmediate(object);
  // The object is already gone, so completing must neither write the end value nor run the
  // callback; the tween simply ends.
  tween->Complete();
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenFixture, IntegerCountsEndExactlyOnLargeAmounts) {
  int shown = 123456789;
  std::vector<int> steps;
  tweens::ToInt([&] { return shown; },
                [&](int v) {
                  shown = v;
                  steps.push_back(v);
                },
                987654321, 1.0f)
      ->SetEase(engine::Ease::Linear);
  Frames(4, 0.25);
  // A float cannot hold 987654321 exactly, so an exact end shows that the last value is not
  // rounded through one.
  EXPECT_EQ(shown, 987654321);
  ASSERT_EQ(steps.size(), 4u);
  // Half way between the two counts is 555555555. Neighbouring floats of that size are 64 apart,
  // which sets the tolerance.
  EXPECT_NEAR(steps[1], 555555555, 64);
}

TEST(TweenRuntime, TweensEndWithTheirRuntime) {
  // Declared outside the scope so that the handle outlives the runtime its tween belongs to.
  engine::TweenHandle tween;
  float value = 0;
  {
    engine::Runtime runtime{tween_test::VirtualClock()};
    tween = tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    runtime.Step(0.25);
    EXPECT_TRUE(tween->IsActive());
  }
  EXPECT_FALSE(tween->IsActive());
  engine::Runtime next{tween_test::VirtualClock()};
  EXPECT_EQ(tweens::ActiveCount(), 0);
  auto fresh = tweens::To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 1.0f);
  EXPECT_FALSE(tween->IsActive());  // the old handle never names the new tween
  // One frame covers the whole tween, which works because the virtual clock's options allow frames
  // of up to 10 s.
  next.Step(1.0);
  EXPECT_FLOAT_EQ(value, 2.0f);
}

}  // namespace
