// The stat store on the game's hot paths: reading and writing an IntStat through PlayerData (goal:
// no heap allocation, well under 50 ns), and one save of all seven stats dirty (goal: under 1 ms,
// one settings commit), both in memory and on a real file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Game::Scripts::PlayerData;

// A live store as the game has it after start-up, on the given settings store.
struct LiveStore {
  explicit LiveStore(std::unique_ptr<engine::SettingsStore> store) : previous(engine::SetSettings(std::move(store))) {
    PlayerData::Stats() = PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(PlayerData::Stats());
  }
  ~LiveStore() { engine::SetSettings(std::move(previous)); }
  std::unique_ptr<engine::SettingsStore> previous;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(testing_support::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_PlayerDataGetInt(benchmark::State& state) {
  LiveStore live(engine::SettingsStore::OpenInMemory());
  PlayerData& data = PlayerData::Instance();
  const long long before = testing_support::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(data.CurrencyAmount());
  ReportAllocations(state, before);
}
BENCHMARK(BM_PlayerDataGetInt);

void BM_PlayerDataSetInt(benchmark::State& state) {
  LiveStore live(engine::SettingsStore::OpenInMemory());
  PlayerData& data = PlayerData::Instance();
  std::int32_t amount = 0;
  const long long before = testing_support::AllocationCount();
  for (auto _ : state) {
    data.SetCurrencyAmount(++amount & 1023);  // a real change every time: clamp, store, mark dirty
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PlayerDataSetInt);

void SaveAllSevenDirty(benchmark::State& state, LiveStore& live) {
  (void)live;
  const long long before = testing_support::AllocationCount();
  for (auto _ : state) {
    for (const auto& entry : PlayerData::Stats().Entries()) entry.stat->SetIsDirty(true);
    VelStats::PlayerStats::SaveDirtyStats();
  }
  ReportAllocations(state, before);
}

void BM_SaveDirtyStatsInMemory(benchmark::State& state) {
  LiveStore live(engine::SettingsStore::OpenInMemory());
  SaveAllSevenDirty(state, live);
}
BENCHMARK(BM_SaveDirtyStatsInMemory)->Unit(benchmark::kMicrosecond);

void BM_SaveDirtyStatsToFile(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "boxwind_stats_bench.db";
  std::filesystem::remove(path);
  {
    LiveStore live(engine::SettingsStore::Open(path));
    SaveAllSevenDirty(state, live);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(BM_SaveDirtyStatsToFile)->Unit(benchmark::kMicrosecond);

}  // namespace
