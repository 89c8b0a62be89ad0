// stats_store: the typed stat store over the engine's settings store.
//
// Declares two stats with their defaults and bounds, changes them, saves, then reopens the file
// the way the next start of a game would and reads the values back.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/stats/IntStat.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/StringStat.h"

using VelStats::PlayerStats;

namespace {

VelStats::StatDictionary Declare() {
  VelStats::StatDictionary stats;
  stats.Add("coins", std::make_shared<VelStats::IntStat>(0, 1'000'000));  // default 0, at most a million
  stats.Add("name", std::make_shared<VelStats::StringStat>("player"));
  return stats;
}

// One "start" of a game: open the store, initialize the stats, run a few frames, save at quit.
int Session(const std::filesystem::path& file, int coinsToAdd) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::SetSettings(engine::SettingsStore::Open(file));
  VelStats::StatDictionary stats = Declare();
  PlayerStats::Initialize(stats);
  const int coins = PlayerStats::Get<int>("coins");
  std::printf("coins at start: %d, name: %s\n", coins, PlayerStats::Get<std::string>("name").c_str());
  PlayerStats::Set<int>("coins", coins + coinsToAdd);
  PlayerStats::Set<std::string>("name", "explorer");
  runtime.StepFrames(3, 0.1);
  PlayerStats::OnAppQuit();  // what the quit path does
  engine::Settings().Save();
  return PlayerStats::Get<int>("coins");
}

}  // namespace

int main() {
  const auto file = std::filesystem::temp_directory_path() / "boxwind-stats-example.db";
  std::filesystem::remove(file);
  Session(file, 40);
  const int after = Session(file, 2);  // starts from the 40 saved by the first session
  std::filesystem::remove(file);
  std::printf("coins after two sessions: %d\n", after);
  return after == 42 ? 0 : 1;
}
