#pragma once
// What the console shows, read from the backend's tables as JSON for the page.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/gm-dev-server/console/ConsoleDb.h"

namespace gmdev {

class ConsoleQueries {
 public:
  static constexpr int MaxPlayers = 500;   // newest first
  static constexpr int MaxRequests = 300;  // per player, newest first
  static constexpr int ChartBuckets = 30;  // time buckets of the requests chart

  ConsoleQueries(ConsoleDb& db, int gameId) : _db(db), _gameId(gameId) {}

  // [{playerId, deviceId, platform, clientVersion, deviceModel, abTestGroup, firstSeen, lastSeen,
  //   levelReached, sessions}]; times in Unix seconds.
  nlohmann::json Players();
  // {player, sessions, sessionSummaries, progress, payments, impressions, attributes, requests};
  // nullopt for an unknown player.
  std::optional<nlohmann::json> Player(std::int64_t playerId);
  // {requests: {bucketMs, start, labels, series: {endpoint: [counts]}}, sessionLengths: {labels,
  //  counts}, levels: {labels, counts}, fps: [{initialFps, finalFps, qualitySetting}]}
  nlohmann::json Charts();

 private:
  nlohmann::json RequestsOverTime();
  nlohmann::json SessionLengths();
  nlohmann::json Levels();
  static nlohmann::json Impressions(const nlohmann::json& sessions);

  ConsoleDb& _db;
  int _gameId;
};

}  // namespace gmdev
