// The timed step record: its stopwatch, rounding, key and stored form.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/progress/PlayerProgress.h"
#include "engine/core/Runtime.h"

namespace {

using TarvoGM::PlayerProgress;

// The runtime on a virtual clock lets a test move time by exact amounts with Step, so the
// durations below do not depend on how fast the machine is.
class PlayerProgressTest : public ::testing::Test {
 protected:
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

// Starting from 100 shows that SaveDuration adds the rounded stopwatch time rather than
// overwriting the field. The two ties tell half-to-even from half-up: 2.5 gives 2, so 102, while
// 3.5 gives 4, so 104.
TEST_F(PlayerProgressTest, SaveDurationRoundsHalvesToEvenAndAccumulates) {
  struct Case {
    double seconds;
    int expected;
  };
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{2.49, 2}, Case{0.0, 0}, Case{10.6, 11}}) {
    PlayerProgress progress("L001");
    progress.stepDuration = 100;
    runtime.Step(c.seconds);
    progress.SaveDuration();
    EXPECT_EQ(progress.stepDuration, 100 + c.expected) << c.seconds;
    EXPECT_FALSE(progress.IsRunning());
    EXPECT_DOUBLE_EQ(progress.ElapsedSeconds(), 0.0) << "the stopwatch is reset";
  }
}

// Only the 3 s before the pause and the 2 s after the resume count, so the total is 5 and the 50 s
// between are left out. A repeated Pause or Resume must not change that sum.
TEST_F(PlayerProgressTest, PausedTimeIsNotCountedAndPauseResumeAreIdempotent) {
  PlayerProgress progress("L002");
  runtime.Step(3.0);
  progress.Pause();
  progress.Pause();
  runtime.Step(50.0);
  progress.Resume();
  progress.Resume();
  runtime.Step(2.0);
  progress.Finalize(1);
  EXPECT_EQ(progress.stepDuration, 5);
  EXPECT_EQ(progress.stepCount, 1);
  EXPECT_EQ(progress.status, 1);
  EXPECT_EQ(progress.Key(), "L0021");

  PlayerProgress notStarted;
  runtime.Step(4.0);
  notStarted.SaveDuration();
  EXPECT_EQ(notStarted.stepDuration, 0) << "a record made without a name does not time";
}

TEST_F(PlayerProgressTest, StoredFormRoundTripsAndBadRecordsAreRefused) {
  PlayerProgress progress;
  progress.stepName = "GameStart";
  progress.stepCount = 2;
  progress.stepDuration = 17;
  progress.status = 1;
  // In the documented field order, not alphabetically: a peer may read the fields by position.
  const std::string text = progress.ToJson().dump();
  EXPECT_EQ(text, R"({"stepName":"GameStart","stepCount":2,"stepDuration":17,"status":1})");
  auto back = PlayerProgress::FromJson(nlohmann::json::parse(text));
  ASSERT_TRUE(back.has_value());
  // The key is the step name followed directly by the status, here "GameStart" and 1.
  EXPECT_EQ(back->Key(), "GameStart1");
  EXPECT_EQ(back->stepDuration, 17);

  // A record needs to be an object with a text stepName; an array, a missing name, a numeric name
  // and null are all refused.
  for (const char* bad : {R"([1,2])", R"({"stepCount":1})", R"({"stepName":5})", "null"})
    EXPECT_FALSE(PlayerProgress::FromJson(nlohmann::json::parse(bad)).has_value()) << bad;
  // With a usable name the record is kept, and a count of the wrong type or a duration too large
  // for an int falls back to 0.
  auto odd =
      PlayerProgress::FromJson(nlohmann::json::parse(R"({"stepName":"L001","stepCount":"x","stepDuration":1e30})"));
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->stepCount, 0);
  EXPECT_EQ(odd->stepDuration, 0);
}

}  // namespace
