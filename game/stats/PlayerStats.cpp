/*
 * Moves stats between the dictionary given to Initialize and the engine's settings store. At
 * start-up an entry is loaded when the store has it, keeps its default when it cannot be read, and
 * is seeded from that default when absent. Afterwards a repeating coroutine writes the dirty stats
 * and commits them together. Loading and saving both branch on the stat's type and must agree on
 * the store kind used for it. Initialize has to come first, because the other steps reach the
 * dictionary through the shared State.
 */
#include "game/stats/PlayerStats.h"

#include <cstdint>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/utils/DateTime.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/InvalidCastError.h"
#include "game/stats/StatTypeName.h"
#include "game/stats/StringStat.h"

namespace VelStats {
namespace {

struct State {
  // Borrowed, not owned: the dictionary passed to Initialize must outlive every later save pass.
  StatDictionary* stats = nullptr;
  bool commitFailed = false;  // a failed commit leaves the writes pending in the settings store
  TarvoLog::TavLog log{"PlayerStats", TarvoLog::DebugLevels::Debug};
};

State& GetState() {
  static State state;
  return state;
}

const TarvoLog::TavLog& Log() { return GetState().log; }

// Structured stats are the text stats whose value is not the text itself.
bool IsStructured(const BaseStat& stat, const std::type_info& type) {
  // A plain StringStat also passes the cast, so the type test is what excludes it; a ListStat
  // reports its ObservableList type and passes both.
  return type != typeid(std::string) && dynamic_cast<const StringStat*>(&stat) != nullptr;
}

std::string DateText(std::int64_t ticks) { return TarvoUtils::DateTime(ticks).ToString(); }

// A bad save must not stop the start-up or cost the other stats: the default stays in memory and
// the entry on disk is left for the player's next real change to overwrite.
void ReportUnreadable(const std::string& key, std::string_view expected) {
  // An empty kind means the store has no entry under this key, which the message words as
  // "missing".
  const auto kind = engine::Settings().KindOf(key);
  const std::string found = kind ? engine::KindName(*kind) : "missing";
  engine::log::Error(fmt::format(
      "[PlayerStats] : The saved entry \"{0}\" is not readable as {1} (it is a {2} entry); the default value is used "
      "and the entry is kept until a new value is saved",
      key, expected, found));
}

// The settings store could not decode the row at all; seeding the default would overwrite it.
void ReportUnreadableRow(const std::string& key) {
  engine::log::Error(fmt::format(
      "[PlayerStats] : The saved entry \"{0}\" cannot be read; the default value is used and the entry is kept "
      "until a new value is saved",
      key));
}

void ReportUnreadableText(const std::string& key) {
  engine::log::Error(fmt::format(
      "[PlayerStats] : The saved entry \"{0}\" holds JSON text that cannot be read; the default value is used and "
      "the entry is kept until a new value is saved",
      key));
}

// The lines are built only when debug logging is on: the save timer runs all game long.
template <class Value>
void LogLoaded(const Value& value, const std::string& key) {
  if (TarvoLog::TavLog::IsDebugModeOn())
    Log().Debug(fmt::format("Value {0} with Key {1} Loaded", value, key), "PopulateFromSettingsStore");
}

// Differs from LogLoaded only in the lower-case "key" of its text; the 64-bit and date branches
// use it.
template <class Value>
void LogLoadedLong(const Value& value, const std::string& key) {
  if (TarvoLog::TavLog::IsDebugModeOn())
    Log().Debug(fmt::format("Value {0} with key {1} Loaded", value, key), "PopulateFromSettingsStore");
}

template <class Value>
void LogSaved(const Value& value, const std::string& key) {
  if (TarvoLog::TavLog::IsDebugModeOn())
    Log().Debug(fmt::format("Value {0} with Key {1} Saved", value, key), "SaveToSettingsStore");
}

}  // namespace

StatDictionary& PlayerStats::Stats() {
  // Stands in until Initialize has run, so a save pass before that loops over nothing instead of
  // following a null pointer.
  static StatDictionary empty;
  State& s = GetState();
  return s.stats != nullptr ? *s.stats : empty;
}

void PlayerStats::Initialize(StatDictionary& stats) {
  // Set before the loop, since both the seeding and the loading below look their stat up through
  // Stats().
  GetState().stats = &stats;
  bool seeded = false;
  // By index: loading replaces stat objects in place, the keys and their order stay.
  for (std::size_t i = 0; i < stats.Count(); ++i) {
    const auto& entry = stats.Entries()[i];
    // Asked before HasKey, so an undecodable row cannot fall into the seeding branch whatever
    // HasKey says of it.
    if (engine::Settings().HasUnreadableEntry(entry.key)) {
      ReportUnreadableRow(entry.key);
    } else if (!engine::Settings().HasKey(entry.key)) {
      SaveToSettingsStore(entry.key, entry.stat->GetStatType());
      seeded = true;
    } else {
      PopulateFromSettingsStore(entry.key);
    }
  }
  // One commit covers all seeded entries; if it fails, commitFailed makes the next save pass
  // retry.
  if (seeded) Commit();
  // Started after the loop, so no save pass runs before the saved values have been loaded.
  TarvoCoroutine::CoroutineController::StartCoroutine(SavePlayerStatsCoroutine(SaveIntervalInSeconds));
}

void PlayerStats::PopulateFromSettingsStore(const std::string& key) {
  Log().Debug("Populating " + key);
  StatDictionary& stats = Stats();
  // Replace may end the life of this object, so the branches below take its bounds beforehand and
  // do not touch it afterwards.
  BaseStat& current = stats.At(key);
  const std::type_info& type = current.GetStatType();
  const engine::SettingsStore& settings = engine::Settings();

  if (type == typeid(std::int32_t)) {
    const auto value = settings.TryGetInt(key);
    if (!value) return ReportUnreadable(key, "an Int");
    const auto& defaults = dynamic_cast<const IntStat&>(current);
    // Only the value comes from disk, the bounds stay those of the default. The constructor does
    // not clamp: a saved 150 with bounds [0, 100] loads as 150, and a later Set(150) stores 100
    // and marks the stat dirty. The new stat starts clean, so loading alone causes no rewrite.
    stats.Replace(key, std::make_shared<IntStat>(defaults.Min(), defaults.Max(), *value));
    LogLoaded(*value, key);
  } else if (type == typeid(float)) {
    const auto value = settings.TryGetFloat(key);
    if (!value) return ReportUnreadable(key, "a Float");
    const auto& defaults = dynamic_cast<const FloatStat&>(current);
    stats.Replace(key, std::make_shared<FloatStat>(defaults.Min(), defaults.Max(), *value));
    LogLoaded(*value, key);
  } else if (type == typeid(std::string)) {
    auto value = settings.TryGetString(key);
    if (!value) return ReportUnreadable(key, "a String");
    // Logged before the replacement, because the next line moves the text out of value.
    LogLoaded(*value, key);
    stats.Replace(key, std::make_shared<StringStat>(std::move(*value)));
  } else if (IsStructured(current, type)) {
    const auto value = settings.TryGetString(key);
    if (!value) return ReportUnreadable(key, "a String");
    // Rebuilt in place, since the element or model type is known only to the stat itself. The
    // collection and object stats parse before they change anything, so a false result leaves the
    // default intact.
    if (!dynamic_cast<StringStat&>(current).Reconstruct(*value)) return ReportUnreadableText(key);
    LogLoaded(*value, key);
  } else if (type == typeid(bool)) {
    const auto value = settings.TryGetBool(key);
    if (!value) return ReportUnreadable(key, "a Bool");
    stats.Replace(key, std::make_shared<BoolStat>(*value));
    LogLoaded(*value, key);
  } else if (type == typeid(std::int64_t)) {
    const auto value = settings.TryGetLong(key);
    if (!value) return ReportUnreadable(key, "a Long");
    const auto& defaults = dynamic_cast<const LongStat&>(current);
    stats.Replace(key, std::make_shared<LongStat>(defaults.Min(), defaults.Max(), *value));
    LogLoadedLong(*value, key);
  } else if (type == typeid(TarvoUtils::DateTime)) {
    const auto ticks = settings.TryGetLong(key);
    if (!ticks) return ReportUnreadable(key, "a Long (date ticks)");
    stats.Replace(key, std::make_shared<DateStat>(*ticks));
    LogLoadedLong(DateText(*ticks), key);
  } else {
    throw InvalidCastError(fmt::format("Wrong Type {0} in default player data dictionary ", StatTypeName(type)));
  }
}

// Copies one stat into the settings store without committing; the caller must call Commit
// afterwards. The type has to be the stat's own, otherwise Get throws std::bad_cast.
void PlayerStats::SaveToSettingsStore(const std::string& key, const std::type_info& type) {
  engine::SettingsStore& settings = engine::Settings();
  const BaseStat& stat = Stats().At(key);
  if (type == typeid(std::int32_t)) {
    const auto value = stat.Get<std::int32_t>();
    settings.SetInt(key, value);
    LogSaved(value, key);
  } else if (type == typeid(float)) {
    const auto value = stat.Get<float>();
    settings.SetFloat(key, value);
    LogSaved(value, key);
  } else if (type == typeid(std::string)) {
    const auto value = stat.Get<std::string>();
    settings.SetString(key, value);
    LogSaved(value, key);
  } else if (type == typeid(bool)) {
    const auto value = stat.Get<bool>();
    settings.SetBool(key, value);
    LogSaved(value, key);
  } else if (type == typeid(std::int64_t)) {
    const auto value = stat.Get<std::int64_t>();
    settings.SetLong(key, value);
    LogSaved(value, key);
  } else if (type == typeid(TarvoUtils::DateTime)) {
    // Dates share the Long kind with 64-bit stats; only the stat's type tells them apart when
    // loading.
    const auto ticks = stat.Get<TarvoUtils::DateTime>().Ticks();
    settings.SetLong(key, ticks);
    LogSaved(DateText(ticks), key);
  } else if (IsStructured(stat, type)) {
    // Current already holds the JSON text, refreshed on each change, so nothing is serialized
    // here. IsStructured has just proved the static_cast valid.
    settings.SetString(key, static_cast<const StringStat&>(stat).Current());
  } else {
    throw std::bad_cast();
  }
}

void PlayerStats::SaveDirtyStats() {
  State& s = GetState();
  bool wrote = false;
  for (const auto& [key, stat] : Stats().Entries()) {
    if (!stat->IsDirty()) continue;
    const std::type_info& type = stat->GetStatType();
    SaveToSettingsStore(key, type);
    // Cleared only after the write, so a stat whose write throws stays dirty for a later pass.
    stat->SetIsDirty(false);
    wrote = true;
    if (TarvoLog::TavLog::IsDebugModeOn())
      Log().Debug(fmt::format(" {0} stat saved as {1}", key, StatTypeName(type)), "SaveTimerCoroutine");
  }
  // The flags are already clean after a failed commit. If pass one writes a stat and Save fails,
  // pass two finds nothing dirty and still commits because commitFailed is set.
  if (wrote || s.commitFailed) Commit();
}

void PlayerStats::Commit() {
  State& s = GetState();
  s.commitFailed = !engine::Settings().Save();
  if (s.commitFailed)
    engine::log::Error("[PlayerStats] : The player stats could not be written; the next save tries again");
}

engine::Routine PlayerStats::SavePlayerStatsCoroutine(float waitTime) {
  for (;;) {
    // Saves before the first wait, so a failed seeding commit is retried on the first pass rather
    // than one interval later.
    SaveDirtyStats();
    co_yield engine::WaitForSecondsRealtime(waitTime);
  }
}

}  // namespace VelStats
