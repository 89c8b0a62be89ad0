/*
 * Runs SQL text with bound values and turns the result rows into JSON. Query and Execute both end
 * in RunStatement and differ in the connection they hand it and in whether rows are collected.
 * Open decides the route for reads: once it has set _reader, Query uses that under _readMutex, and
 * until then it borrows the store's connection. Open sets _reader without taking the lock, so it
 * has to finish before queries come from other threads.
 */
#include "tools/gm-dev-server/console/ConsoleDb.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>

#include "tools/gm-dev-server/SyncLog.h"

namespace gmdev {
namespace {

using Json = nlohmann::json;

Json Column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, index);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, index);
    case SQLITE_NULL: return nullptr;
    // TEXT and BLOB both land here. The explicit byte count keeps a value with embedded zero bytes
    // whole.
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    }
  }
}

// Runs one statement; with rows, collects what it returns. False (logged) on any SQLite error.
bool RunStatement(sqlite3* db, const char* sql, const std::vector<std::string>& values, Json* rows) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    synclog::Error(fmt::format("console SQLite prepare: {0}", sqlite3_errmsg(db)));
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, so values[0] fills ?1. Everything is bound as text, and
    // the SQL relies on column affinity, arithmetic or CAST to get numbers back.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                      SQLITE_TRANSIENT);
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    Json row = Json::object();
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
      row[sqlite3_column_name(statement, c)] = Column(statement, c);
    rows->push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) synclog::Error(fmt::format("console SQLite step: {0}", sqlite3_errmsg(db)));
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

bool IsMemory(const std::string& path) {
  return path.empty() || path == ":memory:" || path.find("mode=memory") != std::string::npos;
}

}  // namespace

ConsoleDb::~ConsoleDb() {
  if (_reader != nullptr) sqlite3_close(_reader);
}

std::string ConsoleDb::Open(const std::string& path) {
  if (IsMemory(path)) return {};
  if (sqlite3_open_v2(path.c_str(), &_reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    // A failed open usually still leaves a handle, which holds the message and must be closed. The
    // text is copied out first because closing frees it.
    std::string error = _reader != nullptr ? sqlite3_errmsg(_reader) : "out of memory";
    sqlite3_close(_reader);
    _reader = nullptr;
    return fmt::format("console cannot read database {0}: {1}", path, error);
  }
  sqlite3_busy_timeout(_reader, 2000);
  return {};
}

Json ConsoleDb::Query(const char* sql, const std::vector<std::string>& values) {
  Json rows = Json::array();
  bool ok = false;
  if (_reader != nullptr) {
    std::lock_guard lock(_readMutex);
    ok = RunStatement(_reader, sql, values, &rows);
  } else {
    ok = _store.WithConnection([&](sqlite3* db) { return RunStatement(db, sql, values, &rows); });
  }
  // Rows gathered before a failing step are dropped, so a caller gets the full result or none.
  return ok ? rows : Json::array();
}

bool ConsoleDb::Execute(const char* sql, const std::vector<std::string>& values) {
  return _store.WithConnection([&](sqlite3* db) { return RunStatement(db, sql, values, nullptr); });
}

std::string ConsoleDb::NowMs() {
  using namespace std::chrono;
  return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace gmdev
