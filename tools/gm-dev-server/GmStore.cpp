/*
 * Persists client reports in SQLite through one connection guarded by one mutex. Open has to
 * succeed first: it creates the tables and seeds the player id counter. Each other public method
 * here takes the lock, turns its arguments into text and hands them to Run, which prepares, binds,
 * steps and finalizes one statement. Exec and Run take no lock themselves and rely on the caller
 * holding it; the mutex is not recursive, so a method holding it must not call another public one.
 */
#include "tools/gm-dev-server/GmStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>

#include "tools/gm-dev-server/SyncLog.h"

namespace gmdev {
namespace {

// Executed at every Open, so each statement has to be harmless on an existing database; a column
// edited here does not change a table already created. The UNIQUE and two-column PRIMARY KEY
// constraints back the ON CONFLICT clauses below, which fail to prepare without them.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT, game_id INTEGER NOT NULL, device_id TEXT NOT NULL,
  platform TEXT, environment TEXT, user_age TEXT, lang TEXT, device_model TEXT, device_os TEXT,
  client_version TEXT, advertiser_id TEXT, created_at INTEGER, last_seen_at INTEGER,
  UNIQUE(game_id, device_id));
CREATE TABLE IF NOT EXISTS sessions(
  id INTEGER PRIMARY KEY, player_id INTEGER, duration TEXT, rewarded_watched TEXT,
  interstitial_watched TEXT, banner_watched TEXT, est_banner_revenue TEXT,
  est_interstitial_revenue TEXT, est_rewarded_revenue TEXT, received_at INTEGER);
CREATE TABLE IF NOT EXISTS session_records(
  game_id INTEGER, record_key TEXT, player_id INTEGER, duration INTEGER, impression_data TEXT,
  confirmed INTEGER DEFAULT 0, received_at INTEGER, PRIMARY KEY(game_id, record_key));
CREATE TABLE IF NOT EXISTS progress(
  id INTEGER PRIMARY KEY, player_id INTEGER, step_name TEXT, step_count INTEGER,
  step_duration INTEGER, status INTEGER, received_at INTEGER);
CREATE TABLE IF NOT EXISTS payments(
  id INTEGER PRIMARY KEY, player_id INTEGER, is_subscription TEXT, receipt TEXT, price TEXT,
  currency TEXT, user_initiated TEXT, received_at INTEGER);
CREATE TABLE IF NOT EXISTS attributes(
  player_id INTEGER, name TEXT, value TEXT, updated_at INTEGER, PRIMARY KEY(player_id, name));
CREATE TABLE IF NOT EXISTS performance(
  id INTEGER PRIMARY KEY, game_id INTEGER, device_model TEXT, device_os TEXT, quality_setting TEXT,
  initial_fps TEXT, final_fps TEXT, received_at INTEGER);
)sql";

std::string Now() {
  using namespace std::chrono;
  return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A missing field and one sent empty both come back as an empty string, so the stored rows do not
// tell them apart.
std::string FieldOr(const engine::net::HttpForm& form, const char* name) {
  const std::string* value = form.Find(name);
  return value != nullptr ? *value : std::string();
}

}  // namespace

// Takes no lock, so no other thread may still be using the store.
GmStore::~GmStore() {
  if (_db != nullptr) sqlite3_close(_db);
}

std::string GmStore::Open(const std::string& path) {
  std::lock_guard lock(_mutex);
  if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so the message is read from it
    // before it is closed. Clearing _db keeps the destructor from closing it a second time.
    std::string error = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    return fmt::format("cannot open database {0}: {1}", path, error);
  }
  sqlite3_busy_timeout(_db, 2000);
  // Readers on their own connections (the console) then never wait for a game's writes, nor the
  // game for them. An in-memory database ignores it.
  if (!Exec("PRAGMA journal_mode=WAL")) return fmt::format("cannot switch {0} to WAL", path);
  if (!Exec(Schema)) return fmt::format("cannot create the tables in {0}", path);
  // Seeds the id counter once; an existing database keeps its own.
  std::string seed = std::to_string(FirstPlayerId - 1);
  // Must follow the schema: SQLite creates sqlite_sequence along with the first AUTOINCREMENT
  // table. The counter holds the last id used, so a seed of 5000000000 gives the first player
  // 5000000001.
  Run("INSERT INTO sqlite_sequence(name, seq) SELECT 'players', ?1 "
      "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'players')",
      {seed});
  return {};
}

bool GmStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  synclog::Error(fmt::format("SQLite: {0}", error != nullptr ? error : "unknown error"));
  sqlite3_free(error);
  return false;
}

// Runs one statement with its values bound as text (SQLite converts them by column affinity).
// With outId, the first column of the first row is read back as an integer.
bool GmStore::Run(const char* sql, const std::vector<std::string>& texts, std::int64_t* outId) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    synclog::Error(fmt::format("SQLite prepare: {0}", sqlite3_errmsg(_db)));
    return false;
  }
  // Parameters are numbered from 1, so texts[0] fills ?1 and the order of each list must match its
  // statement.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].data(), static_cast<int>(texts[i].size()),
                      SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  // A caller that passes outId needs a row, so a statement ending without one counts as failed,
  // yet is not logged because SQLite reported no error.
  if (outId != nullptr) {
    ok = rc == SQLITE_ROW;
    if (ok) *outId = sqlite3_column_int64(statement, 0);
  }
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) synclog::Error(fmt::format("SQLite step: {0}", sqlite3_errmsg(_db)));
  sqlite3_finalize(statement);
  return ok;
}

// Insert and update are one statement, and RETURNING yields the row's id on both branches, so the
// same device gets the same id again. created_at is left out of the update and keeps the time of
// first registration.
std::optional<std::int64_t> GmStore::RegisterDevice(int gameId, const engine::net::HttpForm& form) {
  std::lock_guard lock(_mutex);
  std::int64_t id = 0;
  std::string now = Now();
  // A missing advertiserId keeps the one stored before: the client sends it only when it has one.
  bool ok = Run(
      "INSERT INTO players(game_id, device_id, platform, environment, user_age, lang, device_model, device_os,"
      " client_version, advertiser_id, created_at, last_seen_at) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,NULLIF(?10,''),?11,?11)"
      " ON CONFLICT(game_id, device_id) DO UPDATE SET platform=?3, environment=?4, user_age=?5, lang=?6,"
      " device_model=?7, device_os=?8, client_version=?9, advertiser_id=COALESCE(NULLIF(?10,''), advertiser_id),"
      " last_seen_at=?11 RETURNING id",
      {std::to_string(gameId), FieldOr(form, "deviceId"), FieldOr(form, "platform"), FieldOr(form, "environment"),
       FieldOr(form, "userAge"), FieldOr(form, "lang"), FieldOr(form, "deviceModel"), FieldOr(form, "deviceOs"),
       FieldOr(form, "clientVersion"), FieldOr(form, "advertiserId"), now},
      &id);
  if (!ok) return std::nullopt;
  return id;
}

// The id read back is not used; passing outId is what makes Run demand a row, since a SELECT
// without a match would otherwise count as success. A storage error also gives false.
bool GmStore::IsPlayer(int gameId, std::int64_t playerId) {
  std::lock_guard lock(_mutex);
  std::int64_t found = 0;
  return Run("SELECT id FROM players WHERE game_id = ?1 AND id = ?2",
             {std::to_string(gameId), std::to_string(playerId)}, &found);
}

bool GmStore::AddSession(std::int64_t playerId, const engine::net::HttpForm& form) {
  std::lock_guard lock(_mutex);
  return Run(
      "INSERT INTO sessions(player_id, duration, rewarded_watched, interstitial_watched, banner_watched,"
      " est_banner_revenue, est_interstitial_revenue, est_rewarded_revenue, received_at)"
      " VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)",
      {std::to_string(playerId), FieldOr(form, "duration"), FieldOr(form, "rewardedWatched"),
       FieldOr(form, "interstitialWatched"), FieldOr(form, "bannerWatched"), FieldOr(form, "estBannerRevenue"),
       FieldOr(form, "estInterstitialRevenue"), FieldOr(form, "estRewardedRevenue"), Now()});
}

bool GmStore::AddSessionRecords(int gameId, std::int64_t playerId, const std::vector<SessionRecord>& records) {
  std::lock_guard lock(_mutex);
  bool ok = true;
  // A re-sent record (its first answer was lost) replaces the earlier copy instead of doubling it.
  for (const SessionRecord& record : records) {
    // Run stands before && so that a failure does not skip the records after it; the result is
    // then false, though other records may be stored. A conflict leaves confirmed alone, so
    // re-sending a confirmed record does not undo the confirmation.
    ok = Run("INSERT INTO session_records(game_id, record_key, player_id, duration, impression_data, received_at)"
             " VALUES(?1,?2,?3,?4,?5,?6) ON CONFLICT(game_id, record_key) DO UPDATE SET duration=?4,"
             " impression_data=?5, received_at=?6",
             {std::to_string(gameId), record.key, std::to_string(playerId), std::to_string(record.duration),
              record.impressionData, Now()}) &&
         ok;
  }
  return ok;
}

long GmStore::ConfirmSessionRecords(int gameId, const std::vector<std::string>& keys) {
  std::lock_guard lock(_mutex);
  long confirmed = 0;
  for (const std::string& key : keys) {
    if (!Run("UPDATE session_records SET confirmed = 1 WHERE game_id = ?1 AND record_key = ?2",
             {std::to_string(gameId), key})) {
      // Keys handled before the error stay confirmed.
      return -1;
    }
    // Counts matched rows, even ones already confirmed: two known keys and one unknown give 2. The
    // number belongs to the connection's latest write, so it is read before the next Run.
    confirmed += sqlite3_changes(_db);
  }
  return confirmed;
}

bool GmStore::AddProgress(std::int64_t playerId, const std::vector<ProgressStep>& steps) {
  std::lock_guard lock(_mutex);
  bool ok = true;
  for (const ProgressStep& step : steps) {
    // As with session records, one failed step does not stop the rest. There is no conflict
    // clause, so steps sent twice are stored twice.
    ok = Run("INSERT INTO progress(player_id, step_name, step_count, step_duration, status, received_at)"
             " VALUES(?1,?2,?3,?4,?5,?6)",
             {std::to_string(playerId), step.stepName, std::to_string(step.stepCount),
              std::to_string(step.stepDuration), std::to_string(step.status), Now()}) &&
         ok;
  }
  return ok;
}

// An empty price or currency becomes NULL, while the other form fields keep an empty string.
std::optional<std::int64_t> GmStore::AddPayment(std::int64_t playerId, const engine::net::HttpForm& form) {
  std::lock_guard lock(_mutex);
  std::int64_t id = 0;
  bool ok =
      Run("INSERT INTO payments(player_id, is_subscription, receipt, price, currency, user_initiated,"
          " received_at) VALUES(?1,?2,?3,NULLIF(?4,''),NULLIF(?5,''),?6,?7) RETURNING id",
          {std::to_string(playerId), FieldOr(form, "isSubscription"), FieldOr(form, "receipt"), FieldOr(form, "price"),
           FieldOr(form, "currency"), FieldOr(form, "userInitiated"), Now()},
          &id);
  if (!ok) return std::nullopt;
  return id;
}

// One row per player and name: a later value replaces the earlier one and renews updated_at.
bool GmStore::SetAttribute(std::int64_t playerId, const std::string& name, const std::string& value) {
  std::lock_guard lock(_mutex);
  return Run(
      "INSERT INTO attributes(player_id, name, value, updated_at) VALUES(?1,?2,?3,?4)"
      " ON CONFLICT(player_id, name) DO UPDATE SET value=?3, updated_at=?4",
      {std::to_string(playerId), name, value, Now()});
}

bool GmStore::AddPerformance(int gameId, const engine::net::HttpForm& form) {
  std::lock_guard lock(_mutex);
  return Run(
      "INSERT INTO performance(game_id, device_model, device_os, quality_setting, initial_fps, final_fps,"
      " received_at) VALUES(?1,?2,?3,?4,?5,?6,?7)",
      {std::to_string(gameId), FieldOr(form, "deviceModel"), FieldOr(form, "deviceOs"), FieldOr(form, "qualitySetting"),
       FieldOr(form, "initialFps"), FieldOr(form, "finalFps"), Now()});
}

}  // namespace gmdev
