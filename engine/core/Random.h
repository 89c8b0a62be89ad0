#pragma once
// engine/core/Random.h — the run's random numbers, in named streams.
//
// Every random choice of the game (rewards, leaderboard climbs, highlight waits, particles, the
// autoplayer's decisions) draws from a stream named after the system that makes it. Each stream
// is seeded from the run's seed and its name, so:
//   - RuntimeOptions::seed fixes every choice of the run (--seed N), and a recording replays them;
//   - one system drawing more or fewer numbers never shifts what another system gets.
// Without a seed the run picks one from the operating system; Seed() tells which, so a run that
// showed a fault can be repeated.
//
// The streams are a per-run service (Runtime::Service<Random>()), gone with the Runtime.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

class Random {
 public:
  explicit Random(Runtime& runtime);

  // The current Runtime's streams (a programming error without a Runtime).
  static Random& Current();

  std::uint32_t Seed() const { return _seed; }
  // The generator of a stream, made on first use.
  std::mt19937& Stream(std::string_view name);

  // A stream of the current Runtime; without one (code used outside a run), an unseeded stream of
  // the process, so such code still works.
  static std::mt19937& Generator(std::string_view stream);

  // Shortcuts on the current Runtime's streams.
  static int Range(std::string_view stream, int minInclusive, int maxInclusive);
  static float Value(std::string_view stream);  // [0, 1)

 private:
  std::uint32_t _seed;
  std::map<std::string, std::mt19937, std::less<>> _streams;
};

}  // namespace engine
