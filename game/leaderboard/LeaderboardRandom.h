#pragma once
// game/leaderboard/LeaderboardRandom.h — the one source of chance behind the simulated board
// (climb sizes, competitor names, flags), so that a test or a replay can seed it.
#include <cstddef>
#include <cstdint>
#include <random>

namespace Protokit::TarvoFakeLeaderboard::Scripts {

class LeaderboardRandom {
 public:
  static void Seed(std::uint32_t seed);
  // Uniform in [minInclusive, maxInclusive]; the bounds may come in either order.
  static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxInclusive);
  // Uniform index below count; count must be above 0.
  static std::size_t Index(std::size_t count);

 private:
  static std::mt19937& Generator();
};

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
