#include "engine/platform/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int SchemaVersion = 1;
constexpr int BusyTimeoutMs = 2000;

constexpr const char* CreateSchemaSql =
    "BEGIN;"
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* SelectAllSql = "SELECT key, kind, value FROM settings ORDER BY key";
constexpr const char* UpsertSql = "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* DeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* DeleteAllSql = "DELETE FROM settings";

void SetPersistentWal(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_file_control(db, nullptr, SQLITE_FCNTL_PERSIST_WAL, &flag);
}

struct Query {
  sqlite3_stmt* statement = nullptr;
  ~Query() { sqlite3_finalize(statement); }
};

std::string Describe(sqlite3* db, int rc) {
  return fmt::format("{} ({})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), sqlite3_errstr(rc));
}

// A file the player's account may not read or write is not ours to move or replace: that would
// reset every value the moment the permission is mended.
std::optional<std::string> PermissionProblem(const std::string& path, int mode) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  if (access(path.c_str(), mode) == 0 || (errno != EACCES && errno != EPERM)) return std::nullopt;
  return fmt::format("{} ({})", std::strerror(errno), path);
}

// A URI for a read-only open. Without a log beside it the file holds every saved value and is
// read as immutable, so SQLite creates no "-shm" or "-wal" file next to it.
std::string ReadOnlyUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  std::error_code ec;
  const bool hasLog = std::filesystem::exists(path + "-wal", ec);
  return uri + (hasLog ? "?mode=ro" : "?mode=ro&immutable=1");
}

// Only a file that SQLite itself calls damaged, or one that exists and cannot be opened as a
// database at all (a directory, no read permission), is ours to move aside. A lock or an I/O error
// says nothing about the file's contents, and moving a healthy save away would hide the player's data.
SettingsDatabase::Failure Classify(int rc, const std::string& path) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return SettingsDatabase::Failure::Corrupt;
  std::error_code ec;
  if (primary == SQLITE_CANTOPEN && std::filesystem::exists(path, ec)) return SettingsDatabase::Failure::Corrupt;
  return SettingsDatabase::Failure::Unavailable;
}

SettingsDatabase::Opened Fail(SettingsDatabase::Failure failure, std::string error) {
  SettingsDatabase::Opened result;
  result.failure = failure;
  result.error = std::move(error);
  return result;
}

int QueryInt(sqlite3* db, const char* sql, int& rc) {
  Query q;
  rc = sqlite3_prepare_v2(db, sql, -1, &q.statement, nullptr);
  if (rc != SQLITE_OK) return 0;
  rc = sqlite3_step(q.statement);
  if (rc != SQLITE_ROW) return 0;
  rc = SQLITE_OK;
  return sqlite3_column_int(q.statement, 0);
}

std::string QuickCheck(sqlite3* db, int& rc) {
  Query q;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q.statement, nullptr);
  if (rc != SQLITE_OK) return {};
  rc = sqlite3_step(q.statement);
  if (rc != SQLITE_ROW) return {};
  rc = SQLITE_OK;
  const unsigned char* text = sqlite3_column_text(q.statement, 0);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

std::optional<SettingValue> ReadValue(sqlite3_stmt* row, std::int64_t kind) {
  const int type = sqlite3_column_type(row, 2);
  if (kind == static_cast<int>(SettingKind::String)) {
    if (type != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    return SettingValue{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)))};
  }
  if (type != SQLITE_INTEGER) return std::nullopt;
  const std::int64_t n = sqlite3_column_int64(row, 2);
  switch (static_cast<SettingKind>(kind)) {
    case SettingKind::Int:
      if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) break;
      return SettingValue{static_cast<std::int32_t>(n)};
    case SettingKind::Long: return SettingValue{n};
    case SettingKind::Float:
      if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) break;
      return SettingValue{std::bit_cast<float>(static_cast<std::uint32_t>(n))};
    case SettingKind::Bool:
      if (n != 0 && n != 1) break;
      return SettingValue{n == 1};
    case SettingKind::String: break;
  }
  return std::nullopt;
}

// A row that does not decode is skipped, not deleted: it stays on disk until the game writes
// that key again, so a reader from a newer build or a hand edit loses nothing.
bool LoadEntries(sqlite3* db, std::vector<SettingsEntry>& entries, std::vector<std::string>& unreadable, int& rc) {
  Query q;
  rc = sqlite3_prepare_v2(db, SelectAllSql, -1, &q.statement, nullptr);
  if (rc != SQLITE_OK) return false;
  while ((rc = sqlite3_step(q.statement)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(q.statement, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(q.statement, 0)));
    const std::int64_t kind = sqlite3_column_int64(q.statement, 1);
    if (auto value = ReadValue(q.statement, kind)) {
      entries.push_back({std::move(key), std::move(*value)});
    } else {
      log::Error(fmt::format(
          "Settings: entry \"{}\" has an unreadable value (kind {}); it is ignored and left as stored", key, kind));
      unreadable.push_back(std::move(key));
    }
  }
  if (rc != SQLITE_DONE) return false;
  rc = SQLITE_OK;
  return true;
}

}  // namespace

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsDatabase::~SettingsDatabase() {
  _begin.reset();
  _commit.reset();
  _rollback.reset();
  _upsert.reset();
  _delete.reset();
  _deleteAll.reset();
  sqlite3_close(_db);
}

SettingsDatabase::Opened SettingsDatabase::Open(const std::string& path) {
  return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SettingsDatabase::Opened SettingsDatabase::OpenReadOnly(const std::string& path) {
  if (auto problem = PermissionProblem(path, R_OK)) return Fail(Failure::Refused, *problem);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(db));
  if (rc != SQLITE_OK) return Fail(Classify(rc, path), Describe(db, rc));
  return Check(std::move(database), path, true);
}

SettingsDatabase::Opened SettingsDatabase::OpenInMemory() {
  return OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

SettingsDatabase::Opened SettingsDatabase::OpenWith(const std::string& path, int flags) {
  if (auto problem = PermissionProblem(path, R_OK | W_OK)) return Fail(Failure::Refused, *problem);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(db));  // closes db on every path
  if (rc != SQLITE_OK) return Fail(Classify(rc, path), Describe(db, rc));
  return Check(std::move(database), path, false);
}

SettingsDatabase::Opened SettingsDatabase::Check(std::unique_ptr<SettingsDatabase> database, const std::string& path,
                                                 bool readOnly) {
  sqlite3* db = database->_db;
  int rc = SQLITE_OK;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  // Closing the last connection deletes the "-wal" file, even beside a file that turns out to be
  // unusable; that log may hold the player's latest saves, so it is kept until the file is judged.
  if (!readOnly) SetPersistentWal(db, true);

  const int version = QueryInt(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc, path), Describe(db, rc));
  const std::string check = QuickCheck(db, rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc, path), Describe(db, rc));
  if (check != "ok") return Fail(Failure::Corrupt, "integrity check failed: " + check);
  const int tables = QueryInt(db, "SELECT count(*) FROM sqlite_master", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc, path), Describe(db, rc));
  const bool fresh = version == 0 && tables == 0;
  if (version > SchemaVersion) {
    return Fail(Failure::Refused, fmt::format("written by a newer build (schema version {}, this build reads {})",
                                              version, SchemaVersion));
  }
  if (readOnly && fresh) return Opened{std::move(database), {}, {}, Failure::None, {}};
  if (!fresh && version != SchemaVersion) {
    return Fail(Failure::Corrupt,
                fmt::format("not a settings database (schema version {}, {} tables)", version, tables));
  }

  Opened result;
  if (readOnly) {
    if (!LoadEntries(db, result.entries, result.unreadableKeys, rc)) return Fail(Failure::Corrupt, Describe(db, rc));
    result.database = std::move(database);
    return result;
  }

  // WAL plus synchronous=FULL: COMMIT returns only after the log is on stable storage, so a save
  // that returned survives a kill or a power cut; WAL also keeps that to a single sync per save.
  if ((rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr)) !=
      SQLITE_OK) {
    return Fail(Classify(rc, path), Describe(db, rc));
  }
  if (fresh && (rc = sqlite3_exec(db, CreateSchemaSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return Fail(Classify(rc, path), Describe(db, rc));
  }

  if (!LoadEntries(db, result.entries, result.unreadableKeys, rc)) {
    // The version says ours but the table does not read: same as a foreign file.
    const Failure failure = (rc & 0xff) == SQLITE_ERROR ? Failure::Corrupt : Classify(rc, path);
    return Fail(failure, Describe(db, rc));
  }
  if (std::string error = database->Prepare(); !error.empty()) return Fail(Failure::Corrupt, error);
  SetPersistentWal(db, false);
  result.database = std::move(database);
  return result;
}

std::string SettingsDatabase::Prepare() {
  const std::pair<Statement*, const char*> statements[] = {
      {&_begin, "BEGIN IMMEDIATE"}, {&_commit, "COMMIT"},  {&_rollback, "ROLLBACK"},
      {&_upsert, UpsertSql},        {&_delete, DeleteSql}, {&_deleteAll, DeleteAllSql},
  };
  for (auto [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (rc != SQLITE_OK) return Describe(_db, rc);
  }
  return {};
}

bool SettingsDatabase::Run(sqlite3_stmt* statement, std::string& error) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  error = Describe(_db, rc);
  return false;
}

bool SettingsDatabase::Upsert(const std::string& key, const SettingValue& value, std::string& error) {
  sqlite3_stmt* s = _upsert.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s, 2, static_cast<int>(KindOfValue(value)));
  switch (KindOfValue(value)) {
    case SettingKind::Int: sqlite3_bind_int64(s, 3, std::get<std::int32_t>(value)); break;
    case SettingKind::Long: sqlite3_bind_int64(s, 3, std::get<std::int64_t>(value)); break;
    case SettingKind::Float: sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(std::get<float>(value))); break;
    case SettingKind::Bool: sqlite3_bind_int64(s, 3, std::get<bool>(value) ? 1 : 0); break;
    case SettingKind::String: {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      break;
    }
  }
  return Run(s, error);
}

bool SettingsDatabase::Write(bool deleteAllFirst, const std::vector<Change>& changes, std::string& error) {
  if (!Run(_begin.get(), error)) return false;
  bool ok = !deleteAllFirst || Run(_deleteAll.get(), error);
  for (std::size_t i = 0; ok && i < changes.size(); ++i) {
    const Change& change = changes[i];
    if (change.value != nullptr) {
      ok = Upsert(*change.key, *change.value, error);
    } else {
      sqlite3_bind_text(_delete.get(), 1, change.key->data(), static_cast<int>(change.key->size()), SQLITE_STATIC);
      ok = Run(_delete.get(), error);
    }
  }
  if (ok && Run(_commit.get(), error)) return true;
  if (sqlite3_get_autocommit(_db) == 0) {
    std::string ignored;
    Run(_rollback.get(), ignored);  // the first error is the one worth reporting
  }
  return false;
}

}  // namespace engine
