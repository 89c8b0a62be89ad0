#pragma once
// game/stats/PlayerStats.h — the player's persistent stats over the engine's settings store.
//
// Features
//   - Initialize adopts a dictionary of default stats (the very object, not a copy), replaces each
//     default with the saved value, or writes the default when nothing is saved under the key yet
//   - only dirty stats are written: one frame after Initialize, then every 15 s of real time, and
//     whenever SaveDirtyStats is called (pause, quit); one settings-store commit per save
//   - bounds are never stored: a loaded value keeps the bounds of its default
//
// On disk: one settings entry per stat, under exactly its key (no prefix), of the kind its type
// asks for. The settings store keeps booleans and 64-bit integers as entries of their own kind,
// which read back exactly what was written:
//   IntStat          Int     (32-bit)
//   LongStat         Long    (64-bit, full range)
//   FloatStat        Float   (the float's own bits)
//   BoolStat         Bool    (0 or 1)
//   StringStat       String
//   DateStat         Long    holding the tick count (100 ns units since 0001-01-01)
//   ObjectStat, ListStat, DictStat
//                    String  holding the stat's JSON text (Current)
//
// Bad saves: an entry of another kind than its stat's, or structured text that cannot be read, is
// logged as an error naming the key; that stat keeps its default and the entry stays on disk as it
// is until the game sets a new value. The other stats load as usual.
//
// Design decisions
//   - Get/Set of a key that is not in the dictionary throw std::out_of_range, a type that is not
//     the stat's std::bad_cast: both are programming errors, never caused by saved data.
//   - A default whose type the store cannot persist is a programming error too: seeding it throws
//     std::bad_cast, loading it InvalidCastError.
//   - Main thread only; the save timer is a routine of the frame loop.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Routine.h"
#include "game/stats/StatDictionary.h"

namespace VelStats {

class PlayerStats {
 public:
  static constexpr float SaveIntervalInSeconds = 15.0f;

  static void Initialize(StatDictionary& stats);
  static bool HasStat(std::string_view key) { return Stats().Contains(key); }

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

  static void SaveDirtyStats();
  static void OnAppQuit() { SaveDirtyStats(); }
  static void OnPauseStateChanged(bool isPaused) {
    if (isPaused) SaveDirtyStats();
  }

 private:
  static StatDictionary& Stats();
  static void PopulateFromSettingsStore(const std::string& key);
  static void SaveToSettingsStore(const std::string& key, const std::type_info& type);
  static void Commit();
  static engine::Routine SavePlayerStatsCoroutine(float waitTime);
};

}  // namespace VelStats
