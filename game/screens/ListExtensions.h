#pragma once
// game/screens/ListExtensions.h — shuffling, random picks, identity search and sub-lists on lists.
//
// Random picks come back as an optional: an empty list or range has nothing to pick, and a
// caller that never checked would otherwise read past the end.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Random.h"

namespace Game::Scripts::ListExtensions {

inline std::mt19937& Random() { return engine::Random::Generator("lists"); }

// Fisher–Yates: every permutation is equally likely.
template <typename T>
void Shuffle(std::vector<T>& list, std::mt19937& random = Random()) {
  if (list.size() < 2) return;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    std::uniform_int_distribution<std::size_t> pick(i, list.size() - 1);
    std::swap(list[i], list[pick(random)]);
  }
}

// The index of the element that is the very object o (pointers compare by address; a value
// element must be o itself, not an equal copy), or -1.
template <typename T>
int IndexOf(const std::vector<T*>& list, const T* o) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == o) return static_cast<int>(i);
  }
  return -1;
}
template <typename T>
int IndexOf(const std::vector<std::shared_ptr<T>>& list, const T* o) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == o) return static_cast<int>(i);
  }
  return -1;
}
template <typename T>
int IndexOf(const std::vector<T>& list, const T& o) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::addressof(list[i]) == std::addressof(o)) return static_cast<int>(i);
  }
  return -1;
}

inline constexpr int RandomElementTries = 100;

// Picks from indices startIndex .. endIndex-1 (clamped to the list); with a predicate, up to 100
// tries for an accepted element, then one untested pick. Nothing when the range is empty.
template <typename T>
std::optional<T> GetRandomElement(const std::vector<T>& list, int startIndex, int endIndex,
                                  const std::function<bool(const T&)>& predicate = {},
                                  std::mt19937& random = Random()) {
  const int begin = std::max(startIndex, 0);
  const int end = std::min(endIndex, static_cast<int>(list.size()));
  if (begin >= end) return std::nullopt;
  std::uniform_int_distribution<int> pick(begin, end - 1);
  if (predicate) {
    for (int attempt = 0; attempt < RandomElementTries; ++attempt) {
      const T& candidate = list[static_cast<std::size_t>(pick(random))];
      if (predicate(candidate)) return candidate;
    }
  }
  return list[static_cast<std::size_t>(pick(random))];
}

template <typename T>
std::optional<T> GetRandomElement(const std::vector<T>& list, const std::function<bool(const T&)>& predicate = {},
                                  std::mt19937& random = Random()) {
  return GetRandomElement(list, 0, static_cast<int>(list.size()), predicate, random);
}

// The elements from startIndex up to, not including, endIndex (an end index, not a length);
// indices outside the list are clamped to it.
template <typename T>
std::vector<T> Subset(const std::vector<T>& list, int startIndex, int endIndex) {
  const int begin = std::max(startIndex, 0);
  const int end = std::min(endIndex, static_cast<int>(list.size()));
  if (begin >= end) return {};
  return std::vector<T>(list.begin() + begin, list.begin() + end);
}

}  // namespace Game::Scripts::ListExtensions
