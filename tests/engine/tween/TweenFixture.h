#pragma once
// Tests of tweens run on a virtual clock: every Step() is one frame of exactly that length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/LogCapture.h"

namespace tween_test {

inline engine::RuntimeOptions VirtualClock() {
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Virtual;
  options.maximumDeltaTime = 10.0f;  // long test frames stay whole
  return options;
}

class TweenFixture : public ::testing::Test {
 protected:
  // A float tween of `value` with a linear ease, so values at chosen times are plain to read.
  engine::TweenHandle Linear(float end, float duration) {
    auto tween = engine::tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    tween->SetEase(engine::Ease::Linear);
    return tween;
  }
  void Frames(int count, double seconds) { runtime.StepFrames(count, seconds); }

  testing_support::LogCapture logs;
  engine::Runtime runtime{VirtualClock()};
  float value = 0;
  std::vector<std::string> calls;
};

}  // namespace tween_test
