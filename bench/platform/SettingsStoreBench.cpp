// Settings store costs: one durable Save of 100 changed entries (the goal is under 2 ms, in one
// commit: Save always writes a single BEGIN IMMEDIATE ... COMMIT), and the cached Get/Set paths.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// The database lives where the game's would: on a real disk, not in memory.
class StoreFile {
 public:
  StoreFile() {
    std::string pattern = (fs::temp_directory_path() / "bw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
    store = engine::SettingsStore::Open(_dir / "settings.db");
  }
  ~StoreFile() {
    store.reset();
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  std::unique_ptr<engine::SettingsStore> store;

 private:
  fs::path _dir;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("stat.key." + std::to_string(i));
  return keys;
}

void BM_Save100ChangedEntries(benchmark::State& state) {
  StoreFile file;
  const auto keys = Keys(100);
  std::int32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      switch (i % 4) {
        case 0: file.store->SetInt(keys[i], round); break;
        case 1: file.store->SetLong(keys[i], round * 1000000000LL); break;
        case 2: file.store->SetBool(keys[i], round % 2 == 0); break;
        default: file.store->SetString(keys[i], "inventory text " + std::to_string(round)); break;
      }
    }
    state.ResumeTiming();
    if (!file.store->Save()) state.SkipWithError("Save failed");
  }
  state.counters["entries/save"] = 100;
}
BENCHMARK(BM_Save100ChangedEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  auto store = engine::SettingsStore::OpenInMemory();
  const auto keys = Keys(64);
  for (const auto& key : keys) store->SetInt(key, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[i++ & 63], 0));
  }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  auto store = engine::SettingsStore::OpenInMemory();
  const auto keys = Keys(64);
  for (const auto& key : keys) store->SetString(key, "a short value");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetString(keys[i++ & 63]));
  }
}
BENCHMARK(BM_GetString);

// An existing key that is already pending: the steady state between two saves.
void BM_SetInt(benchmark::State& state) {
  auto store = engine::SettingsStore::OpenInMemory();
  const auto keys = Keys(64);
  for (const auto& key : keys) store->SetInt(key, 1);
  std::size_t i = 0;
  std::int32_t v = 0;
  for (auto _ : state) {
    store->SetInt(keys[i++ & 63], ++v);
  }
}
BENCHMARK(BM_SetInt);

}  // namespace
