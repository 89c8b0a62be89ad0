/*
 * Checks when coroutine routines resume, by having them write the frame number into a log at each
 * step. A routine runs up to its first wait inside `Start`; after that, stepping the runtime
 * advances it, so each expected entry such as "end@3" names the frame in which a wait was over.
 * The clock is virtual, so the frame numbers are exact and no test sleeps.
 */
#include "engine/core/RoutineHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

constexpr double kFrame = 0.1;

// The log is held by reference inside the suspended coroutine, so it has to outlive the routine.
// The wait is a parameter, which lets one body serve for all the kinds of wait tested here.
engine::Routine Steps(std::vector<std::string>& log, engine::Wait wait, int repeats) {
  for (int i = 0; i < repeats; ++i) {
    log.push_back("step" + std::to_string(i) + "@" + std::to_string(engine::Time::FrameCount()));
    co_yield std::move(wait);
  }
  log.push_back("end@" + std::to_string(engine::Time::FrameCount()));
}

engine::Routine Child(std::vector<std::string>& log) {
  log.push_back("child");
  co_yield engine::WaitForNextFrame();
  log.push_back("child-end@" + std::to_string(engine::Time::FrameCount()));
}

engine::Routine Parent(std::vector<std::string>& log) {
  co_yield engine::WaitForRoutine(Child(log));
  log.push_back("parent@" + std::to_string(engine::Time::FrameCount()));
}

engine::Routine Throws() {
  co_yield engine::WaitForNextFrame();
  throw std::runtime_error("boom");
}

// `log` is declared before `runtime` and therefore destroyed after it, so routines still held by
// the runtime never refer to a dead log.
struct RoutineHostTest : ::testing::Test {
  std::vector<std::string> log;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(RoutineHostTest, FirstStepRunsInsideStartAndNextFrameWaitsExactlyOneFrame) {
  runtime.Routines().Start(Steps(log, engine::WaitForNextFrame(), 2));
  EXPECT_EQ(log, (std::vector<std::string>{"step0@0"}));
  runtime.StepFrames(3, kFrame);
  // The routine ends in frame 2; the third frame adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"step0@0", "step1@1", "end@2"}));
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineHostTest, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
  std::vector<std::string> real;
  runtime.Routines().Start(Steps(log, engine::WaitForSeconds(0.25f), 1));
  runtime.Routines().Start(Steps(real, engine::WaitForSecondsRealtime(0.25f), 1));
  engine::Time::SetTimeScale(0);
  runtime.StepFrames(5, kFrame);
  EXPECT_EQ(log.size(), 1u);        // game time stands still
  EXPECT_EQ(real.back(), "end@3");  // 0.3 s of real time have passed at frame 3
  engine::Time::SetTimeScale(1);
  runtime.StepFrames(3, kFrame);
  // The game-time wait got nothing from frames 1 to 5. Frames 6, 7 and 8 bring it to 0.3 s, the
  // first total past 0.25 s.
  EXPECT_EQ(log.back(), "end@8");
}

TEST_F(RoutineHostTest, ConditionIsCheckedOncePerFrameFromTheNextFrame) {
  int checks = 0;
  bool open = false;
  runtime.Routines().Start(Steps(log, engine::WaitUntil([&] {
                                   ++checks;
                                   return open;
                                 }),
                                 1));
  // `Start` reaches the wait but doesn't evaluate the condition; the first check belongs to the
  // next frame.
  EXPECT_EQ(checks, 0);
  runtime.StepFrames(3, kFrame);
  EXPECT_EQ(checks, 3);
  open = true;
  runtime.Step(kFrame);
  EXPECT_EQ(log.back(), "end@4");
}

TEST_F(RoutineHostTest, NestedRoutineResumesParentWhenItEnds) {
  runtime.Routines().Start(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  runtime.StepFrames(2, kFrame);
  // The parent continues in the same frame in which its child ends, with no extra frame for the
  // nesting.
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child-end@1", "parent@1"}));
}

TEST_F(RoutineHostTest, OwnedRoutinesDieWithTheirComponentsObject) {
  auto& object = runtime.CreateObject("Owner");
  auto& owner = object.AddComponent<engine::Component>();
  // A hundred repeats keep the routine from ending by itself, so the zero count below can only
  // come from the deactivation.
  owner.StartRoutine(Steps(log, engine::WaitForNextFrame(), 100));
  runtime.Step(kFrame);
  object.SetActive(false);  // deactivation stops a component's routines
  runtime.StepFrames(3, kFrame);
  EXPECT_EQ(log.back(), "step1@1");
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineHostTest, ExceptionEndsOnlyThatRoutine) {
  // This one throws in frame 1, while the other still needs frames 2 and 3.
  runtime.Routines().Start(Throws());
  runtime.Routines().Start(Steps(log, engine::WaitForNextFrame(), 3));
  runtime.StepFrames(4, kFrame);
  EXPECT_EQ(log.back(), "end@3");
}

TEST(RoutineTypeKey, SameFunctionSameKeyOtherFunctionOtherKey) {
  std::vector<std::string> log;
  // The arguments differ on purpose: the key depends on the coroutine function, not on what it was
  // called with.
  EXPECT_EQ(Steps(log, engine::WaitForNextFrame(), 1).TypeKey(), Steps(log, engine::WaitForEndOfFrame(), 3).TypeKey());
  EXPECT_NE(Steps(log, engine::WaitForNextFrame(), 1).TypeKey(), Child(log).TypeKey());
  EXPECT_EQ(engine::Routine().TypeKey(), "");
}

}  // namespace
