#pragma once
// The console's access to the development backend's SQLite database.
//
// Reads of a file database go through a read-only connection of their own: in WAL mode a reader
// never waits for the game's writes and never holds them up, and each query is its own short
// transaction. An in-memory database exists only on the store's connection, so there the reads
// share it (under its lock) and stay short by their LIMITs. Writes always go through the store's
// connection, so there is only ever one writer.
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gm-dev-server/GmStore.h"

struct sqlite3;

namespace gmdev {

class ConsoleDb {
 public:
  explicit ConsoleDb(GmStore& store) : _store(store) {}
  ~ConsoleDb();
  ConsoleDb(const ConsoleDb&) = delete;
  ConsoleDb& operator=(const ConsoleDb&) = delete;

  // Opens the reading connection for a file database. Returns an error text, empty on success.
  std::string Open(const std::string& path);

  // Rows as objects keyed by column name; INTEGER, REAL, TEXT and NULL keep their kind. Values are
  // bound, never spliced into the SQL. A failed query logs and gives an empty array.
  nlohmann::json Query(const char* sql, const std::vector<std::string>& values = {});
  bool Execute(const char* sql, const std::vector<std::string>& values = {});

  // Milliseconds since 1970 as text, the form of the console's time columns.
  static std::string NowMs();

 private:
  GmStore& _store;
  std::mutex _readMutex;
  sqlite3* _reader = nullptr;
};

}  // namespace gmdev
