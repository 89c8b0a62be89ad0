#pragma once
// backend/live_tune/TavGmFpsSampler.h — measures the frame rate: samples the instantaneous rate
// (1 / the real length of the current frame) at a fixed real-time rate, then averages the samples
// that lie within one standard deviation of their mean, so single hitches do not skew the result.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM {

class TavGmFpsSampler {
 public:
  using Callback = std::function<void(float average)>;

  TavGmFpsSampler();
  ~TavGmFpsSampler();
  TavGmFpsSampler(const TavGmFpsSampler&) = delete;
  TavGmFpsSampler& operator=(const TavGmFpsSampler&) = delete;

  // Clears the samples and starts sampling; the callback gets the average on the main thread.
  void TakeSample(int sampleCount, int sampleRate, Callback callback);
  const std::vector<float>& Samples() const { return _samples; }

  // Population standard deviation (divides by the count) of the selected values; 0 when empty.
  template <class T, class Selector>
  static double StandardDeviation(const std::vector<T>& values, Selector selector);
  // The values, in input order, whose selected value lies at most k standard deviations from the
  // mean of all of them (mean and deviation taken once, over the whole input).
  template <class T, class Selector>
  static std::vector<T> SkipOutliers(const std::vector<T>& values, double k, Selector selector);

  // The mean of the samples left by SkipOutliers with k = 1; 0 for no samples.
  static float AverageWithoutOutliers(const std::vector<float>& samples);

 private:
  engine::Routine SampleRoutine(int sampleCount, int sampleRate, Callback callback, engine::AliveToken alive);

  std::vector<float> _samples;
  TarvoLog::TavLog _log;
  engine::Lifetime _lifetime;
};

template <class T, class Selector>
double TavGmFpsSampler::StandardDeviation(const std::vector<T>& values, Selector selector) {
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (const T& value : values) sum += static_cast<double>(selector(value));
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (const T& value : values) {
    const double d = static_cast<double>(selector(value)) - mean;
    squares += d * d;
  }
  return std::sqrt(squares / static_cast<double>(values.size()));
}

template <class T, class Selector>
std::vector<T> TavGmFpsSampler::SkipOutliers(const std::vector<T>& values, double k, Selector selector) {
  std::vector<T> kept;
  if (values.empty()) return kept;
  double sum = 0.0;
  for (const T& value : values) sum += static_cast<double>(selector(value));
  const double mean = sum / static_cast<double>(values.size());
  const double limit = k * StandardDeviation(values, selector);
  for (const T& value : values)
    if (std::abs(static_cast<double>(selector(value)) - mean) <= limit) kept.push_back(value);
  return kept;
}

}  // namespace TarvoGM
