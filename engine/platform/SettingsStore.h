#pragma once
// engine/platform/SettingsStore.h — the key/value settings store ("player prefs") on SQLite.
//
// Features
//   - typed entries: Int (32-bit), Long (64-bit), Float (32-bit), Bool, String
//   - reads come from an in-memory copy loaded at Open; Sets change that copy and are remembered as
//     pending; Save() writes every pending change in one transaction
//   - values read back exactly as written: 64-bit extremes, float bit patterns (NaN payloads too),
//     any UTF-8 text including embedded NULs
//   - a save that has returned true survives kill -9 and power loss (WAL, synchronous=FULL)
//   - a damaged file never stops the game and is never deleted (see "Bad files")
//
// On disk (one SQLite file, PRAGMA user_version = 1)
//   CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;
//   kind  value column
//   0 Int     INTEGER, -2^31 .. 2^31-1
//   1 Long    INTEGER, full 64-bit range
//   2 Float   INTEGER holding the IEEE-754 bit pattern as an unsigned 32-bit number; SQLite's REAL
//             is a double and turns NaN into NULL, so the bits are the only exact form
//   3 Bool    INTEGER 0 or 1
//   4 String  TEXT, the bytes as given (length-counted, so NULs survive)
//   The value column has no declared type, so SQLite stores each value exactly as bound.
//   A row whose value does not fit its kind is logged, ignored, and left on disk untouched until
//   the key is set or deleted (HasUnreadableEntry tells such a key from a missing one).
//
// Bad files
//   A file that exists but is not a usable settings database (garbage bytes, a directory, a failed
//   integrity check, another program's tables) is renamed to "<file>.corrupt-<UTC yyyymmddThhmmssZ>", together
//   with its "-wal"/"-shm"/"-journal" companions, an error is logged, and a fresh store starts in its
//   place. A file that cannot be reached for other reasons (locked, I/O error, missing directory) is
//   left alone and the store runs in memory for this session, with an error logged. A database the
//   game may not use as it stands (no permission to read and write it, or written by a newer build
//   with a higher schema version) is also left alone; the store runs in memory and RefusedReason()
//   says why, so the game can stop instead of starting over with defaults.
//
// Design decisions
//   - Get of a missing key or of an entry of another kind returns the caller's default; the TryGet
//     forms return nullopt in both cases and KindOf tells which one it was.
//   - Set of an existing key with another kind replaces the entry and its kind.
//   - The destructor does not save: only Save() writes, so what reaches disk is always what the game
//     asked for. Dropping unsaved changes is logged as a warning.
//   - Main thread only, no locking, like the rest of the engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/SettingsEntry.h"

namespace engine {

class SettingsDatabase;

class SettingsStore {
 public:
  // Never null: a bad file is moved aside and a fresh store returned; an unreachable one gives a
  // store in memory (IsPersistent() false).
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& path);
  static std::unique_ptr<SettingsStore> OpenInMemory();  // for tests and tools; nothing reaches disk
  // The entries of the file as they are, touching nothing: no file is moved, created or written.
  // Null, with the reason in error, when the file cannot be read as a settings database.
  static std::unique_ptr<SettingsStore> OpenReadOnly(const std::filesystem::path& path, std::string& error);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key) const;
  // The file holds a row under this key that does not decode; HasKey is false for it.
  bool HasUnreadableEntry(std::string_view key) const { return _unreadable.contains(key); }
  std::optional<SettingKind> KindOf(std::string_view key) const;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  std::optional<std::int32_t> TryGetInt(std::string_view key) const;
  std::optional<std::int64_t> TryGetLong(std::string_view key) const;
  std::optional<float> TryGetFloat(std::string_view key) const;
  std::optional<bool> TryGetBool(std::string_view key) const;
  std::optional<std::string> TryGetString(std::string_view key) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetBool(std::string_view key, bool value);
  void SetString(std::string_view key, std::string_view value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change in one transaction. False (and logged) when the write failed; the
  // changes then stay pending for the next Save.
  bool Save();
  bool HasPendingChanges() const { return _deleteAllPending || !_pending.empty(); }

  std::vector<SettingsEntry> Entries() const;  // sorted by key

  const std::filesystem::path& Path() const { return _path; }  // empty for OpenInMemory
  bool IsPersistent() const { return _persistent; }
  const std::optional<std::filesystem::path>& MovedAsidePath() const {
    return _movedAside;
  }                                                              // set when Open moved a bad file
  const std::string& RefusedReason() const { return _refused; }  // set when Open left a database it may not use

 private:
  SettingsStore(std::unique_ptr<SettingsDatabase> database, std::vector<SettingsEntry> entries,
                std::vector<std::string> unreadableKeys = {});
  const SettingValue* Find(std::string_view key) const;
  template <typename T>
  std::optional<T> TryGet(std::string_view key) const;
  void Set(std::string_view key, SettingValue value);

  // Hashes std::string and std::string_view alike, so lookups by string_view allocate nothing.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  std::unique_ptr<SettingsDatabase> _database;
  std::unordered_map<std::string, SettingValue, KeyHash, std::equal_to<>> _cache;
  KeySet _pending;  // keys to write (present in _cache) or to delete (absent from it)
  bool _deleteAllPending = false;
  std::filesystem::path _path;
  bool _persistent = false;
  std::optional<std::filesystem::path> _movedAside;
  std::string _refused;
  KeySet _unreadable;  // keys of rows on disk that did not decode, until the game sets or deletes them
};

// The store the runtime opened, shared by the game's static services. Before SetSettings is called
// this is an in-memory store (a warning is logged once), so early code cannot crash on it.
SettingsStore& Settings();
// Installs the process-wide store and returns the previous one (tests put it back afterwards).
std::unique_ptr<SettingsStore> SetSettings(std::unique_ptr<SettingsStore> store);

}  // namespace engine
