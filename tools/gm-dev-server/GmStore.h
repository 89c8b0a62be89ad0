#pragma once
// SQLite storage of everything clients report. Every statement binds its values; no SQL text is
// ever built from request data.
//
// Player ids start above 2^32 so that a client keeping them in 32 bits fails at once in
// development instead of in production.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpForm.h"

struct sqlite3;

namespace gmdev {

struct SessionRecord {
  std::string key;             // "k": player id + "_" + server seconds
  std::int64_t duration = 0;   // "d"
  std::string impressionData;  // "i", JSON text
};

struct ProgressStep {
  std::string stepName;
  std::int64_t stepCount = 0;
  std::int64_t stepDuration = 0;
  std::int64_t status = 0;
};

class GmStore {
 public:
  static constexpr std::int64_t FirstPlayerId = 5000000001;

  GmStore() = default;
  ~GmStore();
  GmStore(const GmStore&) = delete;
  GmStore& operator=(const GmStore&) = delete;

  // ":memory:" or a file path. Returns an error text, empty on success.
  std::string Open(const std::string& path);

  // The stable id of (game, device); registers the device on first sight. nullopt on a storage error.
  std::optional<std::int64_t> RegisterDevice(int gameId, const engine::net::HttpForm& form);
  bool IsPlayer(int gameId, std::int64_t playerId);
  bool AddSession(std::int64_t playerId, const engine::net::HttpForm& form);
  bool AddSessionRecords(int gameId, std::int64_t playerId, const std::vector<SessionRecord>& records);
  // Marks the records confirmed; returns how many known records were confirmed, or -1 on error.
  long ConfirmSessionRecords(int gameId, const std::vector<std::string>& keys);
  bool AddProgress(std::int64_t playerId, const std::vector<ProgressStep>& steps);
  std::optional<std::int64_t> AddPayment(std::int64_t playerId, const engine::net::HttpForm& form);
  bool SetAttribute(std::int64_t playerId, const std::string& name, const std::string& value);
  bool AddPerformance(int gameId, const engine::net::HttpForm& form);

  // Runs work(connection) under the store's lock, for tables the store does not own itself.
  template <typename Work>
  auto WithConnection(Work&& work) {
    std::lock_guard lock(_mutex);
    return work(_db);
  }

 private:
  bool Exec(const char* sql);
  bool Run(const char* sql, const std::vector<std::string>& texts, std::int64_t* outId = nullptr);

  std::mutex _mutex;
  sqlite3* _db = nullptr;
};

}  // namespace gmdev
