/*
 * Answers every read from an in-memory cache and touches SQLite only on opening and in Save().
 * Opening loads the stored rows, moving a corrupt file aside first, and falls back to a memory
 * store when the file cannot be used. Setters and deletes change the cache at once and note the
 * key as pending; Save() looks each noted key up again, so its final state is written, in one
 * transaction. Settings() hands out the process-wide store, which SetSettings() swaps.
 */
#include "engine/platform/SettingsStore.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserStorage.h"
#endif

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsDatabase.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path FreeAsidePath(const fs::path& path) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  fs::path candidate = base;
  std::error_code ec;
  // Files set aside within the same second share a stamp, so the loop goes on to "-2", "-3" and so
  // on. A leftover "-wal" also makes a name taken, since SQLite would pair that log with the wrong
  // database.
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
    candidate = fmt::format("{}-{}", base, n);
  }
  return candidate;
}

// The companions move too: a stale "-wal" or hot "-journal" left beside a new file would be
// replayed into it by SQLite.
std::optional<fs::path> MoveAside(const fs::path& path) {
  const fs::path aside = FreeAsidePath(path);
  std::error_code ec;
  // The database goes first: if this rename fails, nothing has moved and the companions are still
  // beside their file.
  fs::rename(path, aside, ec);
  if (ec) {
    log::Error(fmt::format("Settings: cannot move {} aside: {}", path.string(), ec.message()));
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = path.string() + suffix;
    if (!fs::exists(companion, ec)) continue;
    // The suffix follows the complete new name, so SQLite still finds the log beside the database
    // it belongs to.
    fs::rename(companion, aside.string() + suffix, ec);
    if (ec) log::Error(fmt::format("Settings: cannot move {} aside: {}", companion.string(), ec.message()));
  }
  return aside;
}

SettingsDatabase::Opened OpenRecovering(const fs::path& path, std::optional<fs::path>& movedAside) {
  SettingsDatabase::Opened opened = SettingsDatabase::Open(path.string());
  if (opened.failure != SettingsDatabase::Failure::Corrupt) return opened;
  log::Error(
      fmt::format("Settings: {} is not a usable settings database ({}); it is kept aside and a fresh store starts",
                  path.string(), opened.error));
  // The failed Open has already closed its connection, so this process no longer holds the file
  // while it is renamed.
  movedAside = MoveAside(path);
  // With the bad file still in place a second Open would only meet it again, so the first failure
  // goes back to the caller.
  if (!movedAside) return opened;
  log::Error(fmt::format("Settings: the old file is now {}", movedAside->string()));
  return SettingsDatabase::Open(path.string());
}

}  // namespace

const char* KindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::Int: return "Int";
    case SettingKind::Long: return "Long";
    case SettingKind::Float: return "Float";
    case SettingKind::Bool: return "Bool";
    case SettingKind::String: return "String";
  }
  // Reached only by a number cast to SettingKind that matches none of the five, such as 7.
  return "?";
}

// Loaded values are not marked pending. Keys are unique in the table, so each lands in either
// _cache or _unreadable; Set and DeleteKey keep the two apart.
SettingsStore::SettingsStore(std::unique_ptr<SettingsDatabase> database, std::vector<SettingsEntry> entries,
                             std::vector<std::string> unreadableKeys)
    : _database(std::move(database)) {
  for (auto& entry : entries) _cache.emplace(std::move(entry.key), std::move(entry.value));
  for (auto& key : unreadableKeys) _unreadable.insert(std::move(key));
}

// Destruction does not save. A pending delete-all counts as one change, so DeleteAll followed by
// three new keys reports 4.
SettingsStore::~SettingsStore() {
  if (HasPendingChanges() && _persistent) {
    log::Warning(fmt::format("Settings: {} unsaved change(s) to {} dropped",
                             _pending.size() + (_deleteAllPending ? 1 : 0), _path.string()));
  }
}

// Returns a store even on failure, so callers need no null check; a memory store stands in for a
// file that cannot be used.
std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& path) {
  std::optional<fs::path> movedAside;
  SettingsDatabase::Opened opened = OpenRecovering(path, movedAside);
  if (opened.database == nullptr) {
    const bool refused = opened.failure == SettingsDatabase::Failure::Refused;
    log::Error(
        fmt::format("Settings: cannot {} {} ({}); it is left as it is and this session's settings stay in "
                    "memory and will not be saved",
                    refused ? "use" : "open", path.string(), opened.error));
    auto store = OpenInMemory();
    // The bad file may have been moved before the second open failed, so its new place is passed
    // on here too.
    store->_movedAside = std::move(movedAside);
    if (refused) store->_refused = opened.error;
    return store;
  }
  std::unique_ptr<SettingsStore> store(
      new SettingsStore(std::move(opened.database), std::move(opened.entries), std::move(opened.unreadableKeys)));
  store->_path = path;
  store->_persistent = true;
  store->_movedAside = std::move(movedAside);
  return store;
}

// Has no memory fallback: failure gives null and fills error, while success leaves error
// untouched.
std::unique_ptr<SettingsStore> SettingsStore::OpenReadOnly(const fs::path& path, std::string& error) {
  SettingsDatabase::Opened opened = SettingsDatabase::OpenReadOnly(path.string());
  if (opened.database == nullptr) {
    error = opened.error;
    return nullptr;
  }
  // The connection is dropped at once: this store never writes, so Save() reports every attempt.
  return std::unique_ptr<SettingsStore>(
      new SettingsStore(nullptr, std::move(opened.entries), std::move(opened.unreadableKeys)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  SettingsDatabase::Opened opened = SettingsDatabase::OpenInMemory();
  if (opened.database == nullptr) {
    // Only an allocation failure inside SQLite gets here; Save() will report every attempt.
    log::Error(fmt::format("Settings: cannot create an in-memory database ({})", opened.error));
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(opened.database), {}));
}

// The pointer leads into _cache, so it must not be kept across DeleteKey or DeleteAll. A key whose
// stored row did not decode counts as absent.
const SettingValue* SettingsStore::Find(std::string_view key) const {
  auto it = _cache.find(key);
  return it != _cache.end() ? &it->second : nullptr;
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<SettingKind> SettingsStore::KindOf(std::string_view key) const {
  const SettingValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return KindOfValue(*value);
}

// Kinds are not converted: a key holding Int 5 gives nothing when read as Long, so GetLong returns
// its default.
template <typename T>
std::optional<T> SettingsStore::TryGet(std::string_view key) const {
  const SettingValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  const T* typed = std::get_if<T>(value);
  if (typed == nullptr) return std::nullopt;
  return *typed;
}

std::optional<std::int32_t> SettingsStore::TryGetInt(std::string_view key) const { return TryGet<std::int32_t>(key); }
std::optional<std::int64_t> SettingsStore::TryGetLong(std::string_view key) const { return TryGet<std::int64_t>(key); }
std::optional<float> SettingsStore::TryGetFloat(std::string_view key) const { return TryGet<float>(key); }
std::optional<bool> SettingsStore::TryGetBool(std::string_view key) const { return TryGet<bool>(key); }
std::optional<std::string> SettingsStore::TryGetString(std::string_view key) const { return TryGet<std::string>(key); }

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return TryGet<std::int32_t>(key).value_or(defaultValue);
}
std::int64_t SettingsStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
  return TryGet<std::int64_t>(key).value_or(defaultValue);
}
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return TryGet<float>(key).value_or(defaultValue);
}
bool SettingsStore::GetBool(std::string_view key, bool defaultValue) const {
  return TryGet<bool>(key).value_or(defaultValue);
}
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  // Looking at the cached string in place means one copy for the result, and the default becomes a
  // string only when it is used.
  const auto* value = Find(key);
  const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(defaultValue);
}

// The new value may have another kind than the old one. The key becomes pending even when the
// value is unchanged.
void SettingsStore::Set(std::string_view key, SettingValue value) {
  auto it = _cache.find(key);
  if (it != _cache.end()) {
    it->second = std::move(value);
  } else {
    it = _cache.emplace(std::string(key), std::move(value)).first;
  }
  // Only the key is noted, so setting it three times leaves one entry and Save() writes the last
  // value.
  if (!_pending.contains(key)) _pending.insert(it->first);
  if (auto bad = _unreadable.find(key); bad != _unreadable.end()) _unreadable.erase(bad);
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, SettingValue{value}); }
void SettingsStore::SetLong(std::string_view key, std::int64_t value) { Set(key, SettingValue{value}); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, SettingValue{value}); }
void SettingsStore::SetBool(std::string_view key, bool value) { Set(key, SettingValue{value}); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, SettingValue{std::string(value)});
}

void SettingsStore::DeleteKey(std::string_view key) {
  // This check comes first because an unreadable key is not in the cache: the lookup below would
  // return early and leave its row on disk.
  if (auto bad = _unreadable.find(key); bad != _unreadable.end()) {
    _unreadable.erase(bad);
    if (!_pending.contains(key)) _pending.insert(std::string(key));  // the row on disk goes too
    return;
  }
  auto it = _cache.find(key);
  if (it == _cache.end()) return;
  // The key must be copied into _pending before the erase, which destroys the entry that it->first
  // belongs to.
  if (!_pending.contains(key)) _pending.insert(it->first);
  _cache.erase(it);
}

void SettingsStore::DeleteAll() {
  _cache.clear();
  // Emptying the table covers the earlier changes. Keys set afterwards become pending again and
  // are written after the deletion, so DeleteAll then SetInt("a", 1) leaves just "a".
  _pending.clear();
  _unreadable.clear();
  _deleteAllPending = true;
}

bool SettingsStore::Save() {
  if (!HasPendingChanges()) return true;
  if (_database == nullptr) {
    log::Error("Settings: save failed: no database");
    return false;
  }
  std::vector<SettingsDatabase::Change> changes;
  changes.reserve(_pending.size());
  // Find gives null for a key no longer in the cache, which Write() takes as a delete. The changes
  // point into _pending and _cache, so neither may be modified until Write() returns.
  for (const std::string& key : _pending) changes.push_back({&key, Find(key)});
  std::string error;
  if (!_database->Write(_deleteAllPending, changes, error)) {
    log::Error(fmt::format("Settings: save to {} failed ({}); {} change(s) stay pending",
                           _persistent ? _path.string() : std::string("memory"), error, changes.size()));
    return false;
  }
  // Cleared only after the commit; a failed save keeps both the keys and the delete-all flag, so
  // the next Save() tries the same work again.
  _pending.clear();
  _deleteAllPending = false;
#ifdef __EMSCRIPTEN__
  // The commit went to the in-memory file system; only the flush makes it reach IndexedDB.
  if (_persistent) BrowserStorage::Flush();
#endif
  return true;
}

// Copies the cache, unsaved changes included, and leaves out unreadable keys. Sorting makes the
// result independent of the cache's own order.
std::vector<SettingsEntry> SettingsStore::Entries() const {
  std::vector<SettingsEntry> entries;
  entries.reserve(_cache.size());
  for (const auto& [key, value] : _cache) entries.push_back({key, value});
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return entries;
}

// --- the process-wide store ---

namespace {
std::unique_ptr<SettingsStore>& CurrentStore() {
  // Being local to the function, the pointer is initialized on first use, so it is ready even for
  // calls made during static initialization.
  static std::unique_ptr<SettingsStore> store;
  return store;
}
}  // namespace

SettingsStore& Settings() {
  auto& store = CurrentStore();
  if (store == nullptr) {
    log::Warning("Settings: used before the runtime opened a store; using a temporary one in memory");
    // The temporary store is installed, so later calls reuse it without another warning. Its
    // values are not carried over to a store set afterwards.
    store = SettingsStore::OpenInMemory();
  }
  return *store;
}

// Returns the previous store, or null if there was none. Dropping the result destroys that store
// and invalidates references obtained from Settings().
std::unique_ptr<SettingsStore> SetSettings(std::unique_ptr<SettingsStore> store) {
  std::swap(CurrentStore(), store);
  return store;
}

}  // namespace engine
