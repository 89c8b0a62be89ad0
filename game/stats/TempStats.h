#pragma once
// game/stats/TempStats.h — stats with the API of PlayerStats that live for one run only: nothing
// is loaded or saved. Before Initialize the store is empty.
#include <string_view>

#include "game/stats/StatDictionary.h"

namespace VelStats {

class TempStats {
 public:
  static void Initialize(StatDictionary& stats);

  template <class T>
  static T Get(std::string_view key) {
    return Stats().Get<T>(key);
  }
  template <class T>
  static void Set(std::string_view key, const T& value) {
    Stats().Set<T>(key, value);
  }
  template <class T>
  static T GetMin(std::string_view key) {
    return Stats().GetMin<T>(key);
  }
  template <class T>
  static T GetMax(std::string_view key) {
    return Stats().GetMax<T>(key);
  }

 private:
  static StatDictionary& Stats();
};

}  // namespace VelStats
