/*
 * Gives each named stream its own generator, seeded from the run's seed and the stream's name and
 * kept in a map for the life of the service. Range() and Value() need a current Runtime, while
 * Generator() falls back to one process-wide generator without it.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// FNV-1a over the name, mixed with the seed: stable across builds and platforms, unlike std::hash.
std::uint32_t StreamSeed(std::uint32_t seed, std::string_view name) {
  std::uint32_t hash = 2166136261u ^ seed;
  // Unsigned bytes give the same hash whether or not plain char is signed.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

Random::Random(Runtime& runtime) : _seed(runtime.Options().seed ? *runtime.Options().seed : std::random_device{}()) {}

Random& Random::Current() { return Runtime::Current().Service<Random>(); }

std::mt19937& Random::Stream(std::string_view name) {
  auto it = _streams.find(name);
  if (it == _streams.end()) it = _streams.emplace(std::string(name), std::mt19937(StreamSeed(_seed, name))).first;
  return it->second;
}

std::mt19937& Random::Generator(std::string_view stream) {
  if (Runtime::Exists()) return Current().Stream(stream);
  static std::mt19937 outsideARun{std::random_device{}()};
  return outsideARun;
}

int Random::Range(std::string_view stream, int minInclusive, int maxInclusive) {
  // A reversed range such as (5, 3) returns 5 and draws nothing, so the stream does not advance.
  if (maxInclusive < minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(Current().Stream(stream));
}

float Random::Value(std::string_view stream) {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(Current().Stream(stream));
}

}  // namespace engine
