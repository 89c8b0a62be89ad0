// The cost of one frame of the routine host with many live routines: the engine's own routines,
// and keyed routines of the scheduler (each wrapped by the scheduler and registered under a key).
// The goal for both is under 100 ns per routine and frame: items_per_second counts routine steps,
// so the cost per routine is 1e9 / items_per_second nanoseconds.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "foundation/routines/CoroutineController.h"

namespace {

constexpr int kRoutines = 10'000;
constexpr double kFrame = 1.0 / 60.0;

engine::Routine Forever(long long& ticks) {
  for (;;) {
    ++ticks;
    co_yield engine::WaitForNextFrame();
  }
}

void BM_StepFrameWithEngineRoutines(benchmark::State& state) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  long long ticks = 0;
  for (int i = 0; i < kRoutines; ++i) runtime.Routines().Start(Forever(ticks));
  for (auto _ : state) runtime.Step(kFrame);
  if (ticks < static_cast<long long>(state.iterations()) * kRoutines) state.SkipWithError("routines did not run");
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_StepFrameWithEngineRoutines)->Unit(benchmark::kMicrosecond);

void BM_StepFrameWithKeyedRoutines(benchmark::State& state) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  long long ticks = 0;
  for (int i = 0; i < kRoutines; ++i)
    TarvoCoroutine::CoroutineController::StartCoroutine(Forever(ticks), "bench." + std::to_string(i));
  runtime.Step(kFrame);  // keyed routines take their first step one frame after the start
  for (auto _ : state) runtime.Step(kFrame);
  if (ticks < static_cast<long long>(state.iterations()) * kRoutines) state.SkipWithError("routines did not run");
  state.SetItemsProcessed(state.iterations() * kRoutines);
  TarvoCoroutine::CoroutineController::ForgetAll();
}
BENCHMARK(BM_StepFrameWithKeyedRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
