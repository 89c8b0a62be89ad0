/*
 * Exercises coroutines and their keys on a virtual clock, stepped by fixed amounts so that the
 * frame of a resume can be worked out. Ticker records the frame numbers at which it runs, and
 * completion callbacks record how a routine ended. The tests cover refusal and override of a key
 * in use, stopping, and the delay helpers. A key is registered or freed at the call itself,
 * whereas a keyed routine's body and its callback run only as frames are stepped.
 */
#include "foundation/routines/CoroutineController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "foundation/routines/ActionExtensions.h"
#include "foundation/routines/CoroutineWorker.h"
#include "foundation/routines/EnumeratorExtensions.h"
#include "tests/support/LogCapture.h"

namespace {

using TarvoCoroutine::CoroutineController;
using TarvoCoroutine::IfExists;
constexpr double kFrame = 0.1;

// Holds the vector by reference, so the vector must outlive any further step of the routine. With
// a count of 0 the body ends without recording or waiting.
engine::Routine Ticker(std::vector<long long>& frames, int count, float seconds) {
  for (int i = 0; i < count; ++i) {
    frames.push_back(engine::Time::FrameCount());
    co_yield engine::WaitForSeconds(seconds);
  }
}

engine::Routine Other() { co_yield engine::WaitForNextFrame(); }

struct CoroutineControllerTest : ::testing::Test {
  void SetUp() override { TarvoLog::TavLog::SetIsDebugModeOn(true); }
  void TearDown() override { TarvoLog::TavLog::SetIsDebugModeOn(false); }
  testing_support::LogCapture logs;
  std::vector<long long> frames;
  std::vector<std::string> events;
  // Declared last and so destroyed first, while the vectors that routines and callbacks write to
  // still exist.
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(CoroutineControllerTest, KeyedRoutineStartsOneFrameLaterAndEndsNaturally) {
  // Starts as true, so that a callback that did not run would fail the check below.
  bool runningInCallback = true;
  int finishedEvents = 0;
  engine::Connection c = engine::Connect(CoroutineController::CoroutineFinished(), [&](auto&, bool stopped) {
    EXPECT_FALSE(stopped);
    ++finishedEvents;
  });
  CoroutineController::StartCoroutine(Ticker(frames, 2, 0.15f), "tick", IfExists::Refuse, [&](bool stopped) {
    events.push_back(stopped ? "stopped" : "finished");
    runningInCallback = CoroutineController::IsCoroutineRunning("tick");
    // The key is still registered here: a new start without override is refused.
    CoroutineController::StartCoroutine(Other(), "tick");
  });
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("tick"));
  EXPECT_EQ(TarvoCoroutine::CoroutineWorker::Instance().ActiveCoroutines(), std::vector<std::string>{"tick"});
  runtime.StepFrames(6, kFrame);
  // Frame 1 runs at 0.1 s and waits 0.15 s, until 0.25 s: frame 2 (0.2 s) is too early, frame 3
  // (0.3 s) is not. The second wait ends at 0.45 s, so the routine finishes in frame 5.
  EXPECT_EQ(frames, (std::vector<long long>{1, 3}));
  EXPECT_EQ(events, std::vector<std::string>{"finished"});
  EXPECT_FALSE(runningInCallback);
  EXPECT_TRUE(logs.Contains("Coroutine ALREADY exists! Key: tick\nHint: You can override it"));
  EXPECT_EQ(finishedEvents, 1);
  EXPECT_FALSE(CoroutineController::IsCoroutineRunning("tick"));
  EXPECT_TRUE(TarvoCoroutine::CoroutineWorker::Instance().ActiveCoroutines().empty());
}

TEST_F(CoroutineControllerTest, DefaultKeyRefusesSecondRunOfTheSameFunction) {
  int secondCallbacks = 0;
  CoroutineController::StartCoroutine(Ticker(frames, 100, 1.0f));
  CoroutineController::StartCoroutine(Ticker(frames, 100, 1.0f), IfExists::Refuse, [&](bool) { ++secondCallbacks; });
  CoroutineController::StartCoroutine(Other());  // another function, another key
  runtime.StepFrames(30, kFrame);
  EXPECT_EQ(logs.Count("Coroutine ALREADY exists!"), 1);
  // A refused start does not call its callback.
  EXPECT_EQ(secondCallbacks, 0);
  EXPECT_EQ(frames.size(), 3u);  // only the first runs: frames 1, 11, 21
  // The default key depends on the function and not on its arguments, so a throwaway Ticker with
  // other values finds the running one.
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning(Ticker(frames, 0, 0)));
}

TEST_F(CoroutineControllerTest, StopReportsAtTheEndOfTheWaitInProgress) {
  CoroutineController::StartCoroutine(Ticker(frames, 100, 0.5f), "k", IfExists::Refuse, [&](bool stopped) {
    events.push_back(stopped ? "stopped@" : "finished@");
    events.back() += std::to_string(engine::Time::FrameCount());
  });
  runtime.StepFrames(2, kFrame);  // first step at frame 1, now waiting 0.5 s
  // The key is freed at once, but the callback comes when the 0.5 s wait begun at 0.1 s runs out
  // at 0.6 s, in frame 6. The body is not resumed, so frames keeps one entry.
  CoroutineController::StopCoroutine("k");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));
  runtime.StepFrames(10, kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"stopped@6"});
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_FALSE(logs.Contains("Coroutine is STOPPED!"));  // debug line, below the scheduler's threshold
}

TEST_F(CoroutineControllerTest, OverrideStopsOldAndItsLateEndLeavesTheNewOneRegistered) {
  std::vector<long long> second;
  CoroutineController::StartCoroutine(Ticker(frames, 100, 0.5f), "k", IfExists::Refuse, [&](bool stopped) {
    events.push_back(stopped ? "old stopped" : "old finished");
  });
  runtime.StepFrames(2, kFrame);
  CoroutineController::StartCoroutine(Ticker(second, 100, 0.05f), "k", IfExists::Override);
  EXPECT_FALSE(logs.Contains("OVERRIDEN"));  // info line, below the scheduler's threshold
  runtime.StepFrames(10, kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"old stopped"});
  // The old routine's wait ends in frame 6, after the key has passed to the new one; its clean-up
  // must not remove that entry.
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("k"));
  EXPECT_GT(second.size(), 5u);
}

TEST_F(CoroutineControllerTest, StopOfUnknownKeyLogsAndChangesNothing) {
  CoroutineController::StartCoroutine(Ticker(frames, 100, 0.1f), "a");
  TarvoCoroutine::EnumeratorExtensions::StopCoroutine(Other(), "b");
  EXPECT_TRUE(logs.Contains("Coroutine does NOT exist! Key: b"));
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("a"));
  TarvoCoroutine::EnumeratorExtensions::StopCoroutine(Other(), "a");  // by key, whatever the routine
  EXPECT_FALSE(CoroutineController::IsCoroutineRunning("a"));
  EXPECT_FALSE(CoroutineController::IsCoroutineRunning("never used"));
}

TEST_F(CoroutineControllerTest, DelaysUnkeyedStartAtOnceKeyedOneFrameLaterRealTimeIgnoresTimeScale) {
  engine::Time::SetTimeScale(0);
  auto note = [&](const char* what) {
    return [this, what] { events.push_back(what + std::to_string(engine::Time::FrameCount())); };
  };
  TarvoCoroutine::ActionExtensions::DoAfterGivenTime(note("unkeyed@"), 0.25f);
  TarvoCoroutine::ActionExtensions::DoAfterGivenTime(note("keyed@"), 0.25f, "d");
  CoroutineController::DoAfterGivenTime(0.25f, note("scaled@"), std::nullopt, IfExists::Refuse,
                                        engine::TimeMode::Scaled);
  runtime.StepFrames(5, 0.125);  // binary fractions: no rounding at the boundaries
  // With 0.125 s frames, 0.25 s from the start ends in frame 2. The keyed delay begins in frame 1,
  // so it ends at 0.375 s, in frame 3. The scaled one does not fire, because scaled time stands
  // still at scale 0.
  EXPECT_EQ(events, (std::vector<std::string>{"unkeyed@2", "keyed@3"}));
}

TEST_F(CoroutineControllerTest, ConditionAndFixedUpdateDelays) {
  bool ready = false;
  CoroutineController::DoAfterCondition([&] { return ready; }, [&] { events.push_back("condition"); }, "c");
  // The condition already holds, but the key is taken, so the action is dropped.
  CoroutineController::DoAfterCondition([&] { return true; }, [&] { events.push_back("taken"); }, "c");
  CoroutineController::DoAfterFixedUpdate([&] { events.push_back("fixed"); });
  runtime.StepFrames(2, kFrame);
  ready = true;
  runtime.Step(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"fixed", "condition"}));
  EXPECT_TRUE(logs.Contains("Coroutine ALREADY exists! Key: c"));
}

}  // namespace
