#pragma once
// engine/platform/SettingsDatabase.h — the SQLite side of the settings store (internal).
//
// SettingsStore decides policy (cache, pending changes, what to do with a bad file); this class
// only knows the table layout described in SettingsStore.h and how to read and write it.
// Every key and value travels as a bound parameter; the SQL texts are constants.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SettingsEntry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsDatabase {
 public:
  enum class Failure {
    None,
    Corrupt,      // the file is there but is not a settings database we can use: move it aside
    Unavailable,  // the file could not be reached (locked, no such directory, I/O error): leave it be
    Refused,      // a database we may not use as it stands (no permission, a newer schema): leave it
                  // be and do not replace it, or the player's values would be reset
  };

  struct Opened {
    std::unique_ptr<SettingsDatabase> database;  // null on failure
    std::vector<SettingsEntry> entries;          // valid rows, in key order
    std::vector<std::string> unreadableKeys;     // rows skipped because their value does not decode
    Failure failure = Failure::None;
    std::string error;  // why it failed, for the log
  };

  // One pending change: a value to write, or null to delete the key.
  struct Change {
    const std::string* key;
    const SettingValue* value;
  };

  static Opened Open(const std::string& path);
  // Reads the file and changes nothing on disk: no schema, no journal mode, no companion files
  // created. A file that is not a settings database is an error here, never moved.
  static Opened OpenReadOnly(const std::string& path);
  static Opened OpenInMemory();

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // All changes in one transaction; on failure nothing is written and the error is returned.
  bool Write(bool deleteAllFirst, const std::vector<Change>& changes, std::string& error);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  explicit SettingsDatabase(sqlite3* db) : _db(db) {}
  static Opened OpenWith(const std::string& path, int flags);
  static Opened Check(std::unique_ptr<SettingsDatabase> database, const std::string& path, bool readOnly);
  std::string Prepare();
  bool Run(sqlite3_stmt* statement, std::string& error);
  bool Upsert(const std::string& key, const SettingValue& value, std::string& error);

  sqlite3* _db;
  Statement _begin;
  Statement _commit;
  Statement _rollback;
  Statement _upsert;
  Statement _delete;
  Statement _deleteAll;
};

}  // namespace engine
