/*
 * Gathers frame rates in a routine that wakes at a fixed real-time interval, then hands their
 * trimmed mean to a callback. TakeSample empties the shared buffer and starts the routine, which
 * fills it until enough values are in. A lifetime token, read again after each wait, ends the
 * routine once the sampler is gone.
 */
#include "backend/live_tune/TavGmFpsSampler.h"

#include "engine/core/Time.h"
#include "foundation/routines/EnumeratorExtensions.h"

namespace TarvoGM {

TavGmFpsSampler::TavGmFpsSampler() : _log("TavGmFpsSampler", TarvoLog::DebugLevels::Info) {}

TavGmFpsSampler::~TavGmFpsSampler() = default;

void TavGmFpsSampler::TakeSample(int sampleCount, int sampleRate, Callback callback) {
  _samples.clear();
  if (sampleRate <= 0) {
    _log.Error("Sample rate must be at least 1 per second; no sample is taken");
    return;
  }
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(
      SampleRoutine(sampleCount, sampleRate, std::move(callback), _lifetime.Token()));
}

engine::Routine TavGmFpsSampler::SampleRoutine(int sampleCount, int sampleRate, Callback callback,
                                               engine::AliveToken alive) {
  const float interval = 1.0f / static_cast<float>(sampleRate);
  while (true) {
    if (!alive.IsAlive()) co_return;
    // Counts stored samples rather than wake-ups, so a skipped zero-length frame costs one more
    // wait and not a sample.
    if (static_cast<int>(_samples.size()) >= sampleCount) break;
    co_yield engine::WaitForSecondsRealtime(interval);
    if (!alive.IsAlive()) co_return;
    // A frame of no measurable length has no rate; counting it as infinite would wreck the mean.
    const float frame = engine::Time::UnscaledDeltaTime();
    if (frame > 0.0f) _samples.push_back(1.0f / frame);
  }
  const float average = AverageWithoutOutliers(_samples);
  if (callback) callback(average);
}

float TavGmFpsSampler::AverageWithoutOutliers(const std::vector<float>& samples) {
  // For 60, 60, 60 and 20 the mean is 50 and the deviation about 17.3, so 20 is dropped and the
  // result is 60.
  const std::vector<float> kept = SkipOutliers(samples, 1.0, [](float value) { return value; });
  if (kept.empty()) return 0.0f;
  double sum = 0.0;
  for (float value : kept) sum += value;
  return static_cast<float>(sum / static_cast<double>(kept.size()));
}

}  // namespace TarvoGM
