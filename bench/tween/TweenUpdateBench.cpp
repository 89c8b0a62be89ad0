// One frame of many running tweens: what the AfterRoutines hook costs the frame.
// Goal: 5,000 running tweens advance in under 0.2 ms (Release).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace {

engine::RuntimeOptions VirtualClock() {
  engine::RuntimeOptions options;
  options.clock = engine::ClockMode::Virtual;
  return options;
}

// Plain float values, each with its own ease and endless yoyo loops so nothing ever ends.
void BM_FloatTweensOneFrame(benchmark::State& state) {
  engine::Runtime runtime(VirtualClock());
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    engine::tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 2.0f)
        ->SetEase(static_cast<engine::Ease>(i % 31))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  runtime.Step(1.0 / 60);  // every tween has started
  for (auto _ : state) {
    runtime.Step(1.0 / 60);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatTweensOneFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Transform moves, as the game mostly runs them: linked to their objects.
void BM_MoveTweensOneFrame(benchmark::State& state) {
  engine::Runtime runtime(VirtualClock());
  for (int i = 0; i < state.range(0); ++i) {
    auto& object = runtime.CreateObject("mover");
    engine::tweens::Move(object.GetTransform(), {1.0f, 2.0f, 3.0f}, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
  }
  runtime.Step(1.0 / 60);
  for (auto _ : state) runtime.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveTweensOneFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The frame without tweens, to tell the runner's share from the Runtime's own.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Runtime runtime(VirtualClock());
  for (int i = 0; i < state.range(0); ++i) runtime.CreateObject("idle");
  for (auto _ : state) runtime.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
