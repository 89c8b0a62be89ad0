/*
 * Checks sequences, which place tweens, intervals and callbacks on one timeline and drive them
 * together. Tests build a sequence by chained calls, advance the game in quarter-second frames and
 * compare the tweened floats or the recorded callbacks with the timeline. Once a tween is appended
 * the sequence owns its playback, so killing, looping, restarting and jumping are tested on the
 * sequence and observed through its children.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::LoopType;
namespace tweens = engine::tweens;

// The clock is a tally kept by StepTo alone; calling runtime.Step directly leaves it behind. Tests
// that compare times therefore advance through StepTo.
class SequenceFixture : public tween_test::TweenFixture {
 protected:
  engine::TweenHandle LinearOf(float& target, float end, float duration) {
    // The tween keeps a reference to the target, which has to outlive it. The ease is linear so
    // that expected values are simple proportions.
    auto tween = tweens::To([&target] { return target; }, [&target](float v) { target = v; }, end, duration);
    tween->SetEase(engine::Ease::Linear);
    return tween;
  }
  // Steps to `seconds` of game time in quarter-second frames.
  void StepTo(double seconds) {
    // The small slack keeps rounding in the requested time from causing one frame too many.
    while (clock + 1e-9 < seconds) {
      clock += 0.25;  // callbacks that run during this frame see its end time
      runtime.Step(0.25);
    }
  }
  // Names what ran, with the time it ran at.
  std::function<void()> Mark(std::string name) {
    return [this, name] { calls.push_back(name + "@" + std::to_string(clock)); };
  }
  double clock = 0;
  float x = 0, y = 0, z = 0;
};

TEST_F(SequenceFixture, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
  auto sequence = tweens::MakeSequence();
  // The first move of x takes 0 to 1 s and y joins at 0; the second move of x takes 1 to 2 s, and
  // z runs from 0.25 to 0.5 s. The inserted tween ends before the others and adds nothing to the
  // duration.
  sequence->Append(LinearOf(x, 10, 1))
      .Join(LinearOf(y, 4, 0.5f))
      .Append(LinearOf(x, 20, 1))  // starts from where the first move left x
      .Insert(0.25f, LinearOf(z, 1, 0.25f));
  EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);
  EXPECT_EQ(tweens::ActiveCount(), 1);  // the children belong to the sequence

  struct Expect {
    double at;
    float x, y, z;
  };
  // At 0.25 s y is half way through its 0.5 s and reads 2, while z is only about to begin and
  // still reads 0.
  const Expect table[] = {{0.25, 2.5f, 2, 0}, {0.5, 5, 4, 1}, {1.0, 10, 4, 1}, {1.5, 15, 4, 1}, {2.0, 20, 4, 1}};
  for (const Expect& e : table) {
    StepTo(e.at);
    SCOPED_TRACE(e.at);
    EXPECT_FLOAT_EQ(x, e.x);
    EXPECT_FLOAT_EQ(y, e.y);
    EXPECT_FLOAT_EQ(z, e.z);
  }
  EXPECT_TRUE(sequence->IsComplete());
  EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceFixture, CallbacksAndIntervalsRunInTimelineOrder) {
  auto sequence = tweens::MakeSequence();
  sequence->AppendCallback(Mark("a"))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("b"))
      .InsertCallback(0.25f, Mark("c"))
      .PrependInterval(0.5f);  // everything half a second later
  sequence->OnStart(Mark("start")).OnComplete(Mark("complete"));
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.0f);
  StepTo(1.5);
  // Before the prepended interval a, c and b stand at 0, 0.25 and 0.5 s; it shifts them to 0.5,
  // 0.75 and 1. The start shows 0.25 because the first frame ends then. StepTo runs on to 1.5 s to
  // show that nothing repeats after completion.
  EXPECT_EQ(calls, (std::vector<std::string>{"start@0.250000", "a@0.500000", "c@0.750000", "b@1.000000",
                                             "complete@1.000000"}));
}

TEST_F(SequenceFixture, JoinAfterAnIntervalStartsWithTheInterval) {
  auto sequence = tweens::MakeSequence();
  // The interval begins at 0.5 s and y joins it there, so y is half way at 0.75 s. Joined to the
  // tween instead, it would already have finished at 1.
  sequence->Append(LinearOf(x, 1, 0.5f)).AppendInterval(1.0f).Join(LinearOf(y, 1, 0.5f));
  StepTo(0.75);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(SequenceFixture, LoopsReplayTheTimeline) {
  struct Case {
    LoopType type;
    double at;
    float expected;
  };
  // One pass lasts 2 s. At 2.5 s a restarted pass is 0.5 s in, at 5, while a yoyo is on its way
  // back at timeline position 1.5, at 15. At 4 s both have ended: a restart rests at 20, a yoyo
  // back at 0.
  const Case cases[] = {{LoopType::Restart, 2.5, 5.0f},
                        {LoopType::Yoyo, 2.5, 15.0f},
                        {LoopType::Yoyo, 3.75, 2.5f},
                        {LoopType::Restart, 4.0, 20.0f},
                        {LoopType::Yoyo, 4.0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.at));
    x = 0;
    clock = 0;
    int steps = 0;
    auto sequence = tweens::MakeSequence();
    sequence->Append(LinearOf(x, 10, 1)).Append(LinearOf(x, 20, 1));
    sequence->SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    StepTo(c.at);
    EXPECT_FLOAT_EQ(x, c.expected);
    EXPECT_EQ(steps, c.at >= 4.0 ? 2 : 1);
    // Cases stopped before 4 s are still running. Left alive, the sequence would go on writing x
    // and counting into a variable that is about to go out of scope.
    sequence->Kill();
  }
}

TEST_F(SequenceFixture, RestartingLoopsRunCallbacksEveryPass) {
  auto sequence = tweens::MakeSequence();
  sequence->AppendCallback(Mark("begin")).Append(LinearOf(x, 1, 0.5f)).AppendCallback(Mark("end"));
  sequence->SetLoops(-1);
  StepTo(1.25);
  // A pass ends and the next begins in the same frame, at the loop's boundary.
  EXPECT_EQ(calls, (std::vector<std::string>{"begin@0.250000", "end@0.500000", "begin@0.500000", "end@1.000000",
                                             "begin@1.000000"}));
  EXPECT_TRUE(sequence->IsActive());
}

TEST_F(SequenceFixture, KillingASequenceKillsItsChildren) {
  struct Case {
    bool complete;
    float x, y;
    std::vector<std::string> calls;
  };
  // A plain kill leaves x where it was and y unstarted. With completion both children jump to
  // their ends, and the completions run, children before the sequence, ahead of the kill callbacks
  // in the same order.
  const Case cases[] = {{false, 2.5f, 0, {"x killed", "y killed", "killed"}},
                        {true, 10, 4, {"x done", "y done", "done", "x killed", "y killed", "killed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    x = y = 0;
    calls.clear();
    auto first = LinearOf(x, 10, 1);
    first->OnComplete([this] { calls.push_back("x done"); }).OnKill([this] { calls.push_back("x killed"); });
    auto second = LinearOf(y, 4, 1);
    second->OnComplete([this] { calls.push_back("y done"); }).OnKill([this] { calls.push_back("y killed"); });
    auto sequence = tweens::MakeSequence();
    sequence->Append(first).Append(second);
    sequence->OnComplete([this] { calls.push_back("done"); }).OnKill([this] { calls.push_back("killed"); });
    runtime.Step(0.25);
    sequence->Kill(c.complete);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
  }
}

TEST_F(SequenceFixture, MisuseIsRefusedWithAWarning) {
  auto running = LinearOf(y, 1, 1);
  auto sequence = tweens::MakeSequence();
  auto child = LinearOf(x, 1, 1);
  // The second append is refused because the sequence already has this child, and the null handle
  // because there is nothing to add; the duration below stays at 1 s.
  sequence->Append(child).Append(child).Append(nullptr);
  runtime.Step(0.25);
  sequence->Append(LinearOf(z, 1, 1));  // started: refused
  auto other = tweens::MakeSequence();
  other->Append(running);  // already running on its own: refused
  child->Kill();           // the sequence drives it
  child->Pause();
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.0f);
  EXPECT_FLOAT_EQ(other->Duration(), 0.0f);
  runtime.Step(0.25);
  // Two quarter-second frames give 0.5: the child's Kill and Pause changed nothing. The tween
  // refused by the other sequence likewise keeps running on its own.
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_GE(logs.lines.size(), 5u);
  EXPECT_TRUE(logs.Contains("sequence"));
}

TEST_F(SequenceFixture, ChildWhoseObjectIsDestroyedDropsOutQuietly) {
  auto& object = runtime.CreateObject("item");
  auto linked = LinearOf(x, 10, 1);
  linked->SetLink(object).OnComplete(Mark("linked"));
  auto sequence = tweens::MakeSequence();
  sequence->Append(linked).Join(LinearOf(y, 10, 1)).OnComplete(Mark("done"));
  StepTo(0.25);
  runtime.DestroyImmediate(object);
  // x keeps its 2.5 from the first frame and its completion never runs, yet the sequence plays on
  // for y and completes on time.
  StepTo(1.0);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"done@1.000000"}));
}

TEST_F(SequenceFixture, RestartAndGotoMoveTheWholeTimeline) {
  auto sequence = tweens::MakeSequence();
  sequence->Append(LinearOf(x, 10, 1)).AppendCallback(Mark("middle")).Append(LinearOf(x, 20, 1));
  StepTo(1.5);
  EXPECT_FLOAT_EQ(x, 15.0f);
  sequence->Restart();
  EXPECT_FLOAT_EQ(x, 0.0f);  // the first child puts back the value it started from
  runtime.Step(0.5);
  EXPECT_FLOAT_EQ(x, 5.0f);
  sequence->Goto(1.75f);
  EXPECT_FLOAT_EQ(x, 17.5f);
  sequence->Goto(0.25f);  // backwards across both children
  EXPECT_FLOAT_EQ(x, 2.5f);
  sequence->Goto(1.25f);  // forwards again: the callback runs again
  EXPECT_FLOAT_EQ(x, 12.5f);
  // The callback at 1 s was crossed forwards three times: by StepTo, by the jump to 1.75 and by
  // the jump to 1.25. Going backwards over it added no call.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(sequence->IsActive());
}

TEST_F(SequenceFixture, DelaysOfChildrenAndOfTheSequenceCount) {
  auto delayed = LinearOf(x, 10, 1);
  delayed->SetDelay(0.5f);
  auto inner = tweens::MakeSequence();
  inner->Append(LinearOf(z, 1, 0.5f));
  auto sequence = tweens::MakeSequence();
  sequence->Append(delayed).Append(inner);
  sequence->SetDelay(1.0f);
  // The child's delay counts as timeline: 0.5 + 1 + 0.5 = 2 s. The sequence's own delay does not,
  // so game time runs 1 s ahead of the timeline.
  EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);
  StepTo(1.5);
  EXPECT_FLOAT_EQ(x, 0.0f);
  StepTo(2.0);
  EXPECT_FLOAT_EQ(x, 5.0f);
  // Timeline position 1.75: x ended at 1.5, and the inner sequence is half way through its 0.5 s.
  StepTo(2.75);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_FLOAT_EQ(z, 0.5f);
  StepTo(3.0);
  EXPECT_FLOAT_EQ(z, 1.0f);
  EXPECT_TRUE(sequence->IsComplete());
}

}  // namespace
