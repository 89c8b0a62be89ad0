// The frame-rate sampler: its statistics and the sampling routine on the virtual clock.
#include <gtest/gtest.h>

#include <optional>

#include "backend/live_tune/TavGmFpsSampler.h"
#include "engine/core/Runtime.h"

namespace {

using TarvoGM::TavGmFpsSampler;

const auto Identity = [](float value) { return value; };

TEST(TavGmFpsSampler, StatisticsUsePopulationDeviationAndKeepInputOrder) {
  struct Case {
    std::vector<float> values;
    double k;
    double deviation;
    std::vector<float> kept;
  };
  // Values within k deviations of the mean stay, both bounds included. For {62, 10, 61, 60} the
  // mean is 48.25 and the deviation 22.095, so about 26.2 to 70.3 stays and 10 goes. Equal values
  // have a deviation of 0 and survive because the bounds count as inside.
  const std::vector<Case> cases = {
      {{}, 1.0, 0.0, {}},
      {{5}, 1.0, 0.0, {5}},
      {{7, 7, 7}, 1.0, 0.0, {7, 7, 7}},
      {{2, 4, 4, 4, 5, 5, 7, 9}, 1.0, 2.0, {4, 4, 4, 5, 5, 7}},  // mean 5: 3..7 stays
      {{62, 10, 61, 60}, 1.0, 22.0950, {62, 61, 60}},
      {{2, 4, 4, 4, 5, 5, 7, 9}, 2.0, 2.0, {2, 4, 4, 4, 5, 5, 7, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TavGmFpsSampler::StandardDeviation(c.values, Identity), c.deviation, 1e-4);
    EXPECT_EQ(TavGmFpsSampler::SkipOutliers(c.values, c.k, Identity), c.kept);
  }
  struct Frame {
    int id;
    double fps;
  };
  const std::vector<Frame> frames = {{1, 10}, {2, 60}, {3, 61}, {4, 62}};
  const auto kept = TavGmFpsSampler::SkipOutliers(frames, 1.0, [](const Frame& f) { return f.fps; });
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.front().id, 2) << "the selector picks the value, the element is kept whole";
}

TEST(TavGmFpsSampler, SamplesTheRealFrameRateAndDropsTheHitch) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  TavGmFpsSampler sampler;
  std::optional<float> average;
  // 1000 samples a second: every frame below is longer than the wait, so each gives one sample.
  sampler.TakeSample(4, 1000, [&](float value) { average = value; });
  runtime.Step(0.001);  // the routine takes its first step, and starts its wait, on the next frame
  for (double fps : {10.0, 60.0, 61.0, 62.0}) {
    EXPECT_FALSE(average.has_value());
    runtime.Step(1.0 / fps);
  }
  // Gives the routine one more frame to finish after the frame at 62 FPS.
  runtime.Step(0.01);
  ASSERT_TRUE(average.has_value());
  // The average of 60, 61 and 62. With the 10 FPS hitch included it would be 48.25.
  EXPECT_NEAR(*average, 61.0f, 1e-3);
  ASSERT_EQ(sampler.Samples().size(), 4u);
  // Samples() keeps the raw list, including the value that was left out of the average.
  EXPECT_NEAR(sampler.Samples().front(), 10.0f, 1e-3);
}

TEST(TavGmFpsSampler, WaitsTheSampleIntervalInRealTime) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  TavGmFpsSampler sampler;
  std::optional<float> average;
  sampler.TakeSample(30, 15, [&](float value) { average = value; });
  // 57 frames at 30 FPS are 1.9 s, just short of the 2 s that 30 samples need.
  runtime.StepFrames(57, 1.0 / 30.0);
  EXPECT_FALSE(average.has_value()) << "30 samples at 15 a second take at least 2 s";
  // Brings the total to 3.9 s. Waits end on frame boundaries, so an interval of two frames may
  // stretch to three, or 3 s for 30 samples.
  runtime.StepFrames(60, 1.0 / 30.0);
  ASSERT_TRUE(average.has_value());
  EXPECT_NEAR(*average, 30.0f, 1e-2);
  EXPECT_EQ(sampler.Samples().size(), 30u);
}

}  // namespace
