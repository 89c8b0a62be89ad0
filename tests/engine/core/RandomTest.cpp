/*
 * Checks that random numbers are reproducible from a runtime's seed, and that a virtual-clock run
 * steps a predictable number of frames. The random functions are static and draw from the current
 * runtime, so a `Runtime` is constructed before the first draw, and each scope that makes a new
 * one starts the streams afresh.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

std::vector<int> Draw(const char* stream, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(engine::Random::Range(stream, 0, 1'000'000));
  return out;
}

engine::RuntimeOptions Seeded(std::uint32_t seed) {
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Virtual;
  options.seed = seed;
  return options;
}

// Sequences are compared across separate runtimes. In the second one the streams are drawn in
// another order and after 17 foreign draws, which would change the results if the streams shared
// one generator.
TEST(RandomTest, ASeedFixesEveryStreamAndStreamsDoNotShiftEachOther) {
  std::vector<int> rewards, climbs;
  {
    engine::Runtime runtime(Seeded(7));
    EXPECT_EQ(engine::Random::Current().Seed(), 7u);
    rewards = Draw("rewards", 5);
    climbs = Draw("leaderboard", 5);
  }
  {
    // The same seed, with another system drawing first and more often: the same numbers.
    engine::Runtime runtime(Seeded(7));
    Draw("autoplay", 17);
    EXPECT_EQ(Draw("leaderboard", 5), climbs);
    EXPECT_EQ(Draw("rewards", 5), rewards);
  }
  {
    engine::Runtime runtime(Seeded(8));
    EXPECT_NE(Draw("rewards", 5), rewards);
  }
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndAnEmptyRangeGivesItsMinimum) {
  engine::Runtime runtime(Seeded(1));
  for (int i = 0; i < 200; ++i) {
    const int v = engine::Random::Range("r", 10, 19);
    EXPECT_GE(v, 10);
    EXPECT_LE(v, 19);
    const float f = engine::Random::Value("f");
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
  // A maximum below the minimum is accepted and gives the minimum.
  EXPECT_EQ(engine::Random::Range("r", 5, 2), 5);
}

TEST(RuntimeVirtualRunTest, RunStepsFixedFramesBackToBackUntilTheVirtualLimit) {
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Virtual;
  options.virtualFrameSeconds = 0.05;
  engine::Runtime runtime(options);
  int quits = 0;
  runtime.ApplicationQuitting().Subscribe([&] { ++quits; });
  runtime.Run(3.0);
  // 3.0 s in frames of 0.05 s is 60 frames. `Run` also raises the quitting event by itself, once.
  EXPECT_EQ(engine::Time::FrameCount(), 60);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 3.0, 1e-9);
  EXPECT_EQ(quits, 1);
}

}  // namespace
