/*
 * Draws the board's random numbers from one generator named "leaderboard". Each draw moves it on,
 * so a seeded run repeats only if the calls come in the same order.
 */
#include "game/leaderboard/LeaderboardRandom.h"

#include "engine/core/Random.h"

#include <stdexcept>
#include <utility>

namespace Protokit::TarvoFakeLeaderboard::Scripts {

std::mt19937& LeaderboardRandom::Generator() { return engine::Random::Generator("leaderboard"); }

void LeaderboardRandom::Seed(std::uint32_t seed) { Generator().seed(seed); }

std::int32_t LeaderboardRandom::Range(std::int32_t minInclusive, std::int32_t maxInclusive) {
  // Authored ranges are typed in by hand; a swapped pair must not be undefined behaviour.
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  return std::uniform_int_distribution<std::int32_t>(minInclusive, maxInclusive)(Generator());
}

std::size_t LeaderboardRandom::Index(std::size_t count) {
  // Without this check, count - 1 would wrap to the largest size_t and give an index into nothing.
  if (count == 0) throw std::invalid_argument("LeaderboardRandom::Index needs at least one element");
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(Generator());
}

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
