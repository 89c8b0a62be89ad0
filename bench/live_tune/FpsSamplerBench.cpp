// The cost of averaging a snapshot's samples (outliers dropped) and of sampling frames on the
// routine host: a snapshot of d seconds holds 10 × d samples, a quick tune 30.
#include <benchmark/benchmark.h>

#include <vector>

#include "backend/live_tune/TavGmFpsSampler.h"
#include "engine/core/Runtime.h"

namespace {

void BM_AverageWithoutOutliers(benchmark::State& state) {
  std::vector<float> samples;
  for (int i = 0; i < state.range(0); ++i)
    samples.push_back(55.0f + static_cast<float>(i % 11) - (i % 37 == 0 ? 40.0f : 0.0f));
  for (auto _ : state) benchmark::DoNotOptimize(TarvoGM::TavGmFpsSampler::AverageWithoutOutliers(samples));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AverageWithoutOutliers)->Arg(30)->Arg(100)->Arg(600);

// One frame of the virtual-clock runtime while a sampler waits between samples.
void BM_FrameWhileSampling(benchmark::State& state) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  TarvoGM::TavGmFpsSampler sampler;
  sampler.TakeSample(1 << 30, 60, nullptr);  // never finishes within a run
  for (auto _ : state) runtime.Step(1.0 / 60.0);
  state.counters["samples"] = static_cast<double>(sampler.Samples().size());
}
BENCHMARK(BM_FrameWhileSampling);

}  // namespace
