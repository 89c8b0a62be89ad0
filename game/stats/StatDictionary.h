#pragma once
// game/stats/StatDictionary.h — the stats of a store by key, in the order they were added.
//
// The stores hold a dictionary by reference, not a copy: when loading replaces a stat object, the
// owner of the dictionary sees the new one. Looking up a key that is not there is a programming
// error (std::out_of_range naming the key); lookups by string_view allocate nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/stats/BaseStat.h"
#include "game/stats/CustomStatException.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/LongStat.h"

namespace VelStats {

class StatDictionary {
 public:
  struct Entry {
    std::string key;
    std::shared_ptr<BaseStat> stat;
  };

  StatDictionary() = default;

  // A repeated key or a null stat is a programming error (std::invalid_argument).
  void Add(std::string key, std::shared_ptr<BaseStat> stat);
  // Puts another object in place of the key's stat, keeping the key's position.
  void Replace(std::string_view key, std::shared_ptr<BaseStat> stat);

  bool Contains(std::string_view key) const { return _index.find(key) != _index.end(); }
  BaseStat& At(std::string_view key) const;
  std::size_t Count() const { return _entries.size(); }
  const std::vector<Entry>& Entries() const { return _entries; }

  template <class T>
  T Get(std::string_view key) const {
    return At(key).Get<T>();
  }
  template <class T>
  bool Set(std::string_view key, const T& value) {
    return At(key).Set<T>(value);
  }
  // Bounds of IntStat (T = int32), FloatStat (float) and LongStat (int64); any other T throws
  // CustomStatException, a stat of another class std::bad_cast.
  template <class T>
  T GetMin(std::string_view key) const {
    return Bound<T>(key, true);
  }
  template <class T>
  T GetMax(std::string_view key) const {
    return Bound<T>(key, false);
  }

 private:
  template <class Stat>
  auto BoundOf(std::string_view key, bool min) const {
    const auto& stat = dynamic_cast<const Stat&>(At(key));
    return min ? stat.Min() : stat.Max();
  }
  template <class T>
  T Bound(std::string_view key, bool min) const {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      return BoundOf<IntStat>(key, min);
    } else if constexpr (std::is_same_v<T, float>) {
      return BoundOf<FloatStat>(key, min);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return BoundOf<LongStat>(key, min);
    } else {
      throw CustomStatException(typeid(T));
    }
  }

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::vector<Entry> _entries;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
};

}  // namespace VelStats
