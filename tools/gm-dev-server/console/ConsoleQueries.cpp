/*
 * Turns the backend's tables into the JSON the console shows: a player list, one player's details
 * and the chart data. Each SQL text names its columns with AS where the page expects another name,
 * and the C++ code looks rows up by those same names, so the two must change together. Player and
 * Levels build on results already fetched, the sessions list and the player list, instead of
 * asking for them in another form. A failed query arrives here as an empty array and so looks the
 * same as a table without matching rows.
 */
#include "tools/gm-dev-server/console/ConsoleQueries.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace gmdev {
namespace {

using Json = nlohmann::json;

// One row per player. The level reached counts a level as passed when its step ended with a
// status other than 0 (failed): steps are named "L" + the level number.
constexpr const char* PlayerColumns = R"sql(
SELECT p.id AS playerId, p.device_id AS deviceId, p.platform AS platform, p.client_version AS clientVersion,
  p.device_model AS deviceModel, p.device_os AS deviceOs, p.lang AS lang,
  (SELECT value FROM attributes a WHERE a.player_id = p.id AND a.name = 'abTestGroup') AS abTestGroup,
  p.created_at AS firstSeen,
  MAX(p.last_seen_at, COALESCE((SELECT MAX(at_ms) / 1000 FROM requests r WHERE r.player_id = p.id), 0)) AS lastSeen,
  COALESCE((SELECT MAX(CAST(substr(step_name, 2) AS INTEGER) + (status <> 0)) FROM progress g
            WHERE g.player_id = p.id AND step_name GLOB 'L[0-9]*'), 1) AS levelReached,
  (SELECT COUNT(*) FROM session_records s WHERE s.player_id = p.id)
    + (SELECT COUNT(*) FROM sessions s WHERE s.player_id = p.id) AS sessions
FROM players p WHERE p.game_id = ?1
)sql";

// The tail lands directly behind "WHERE p.game_id = ?1", so it must start with a space, and ?1
// stays taken by the game id. Further conditions start with AND and number their values from ?2.
std::string PlayersSql(const char* tail) { return std::string(PlayerColumns) + tail; }

}  // namespace

Json ConsoleQueries::Players() {
  // Built once, on the first call. The temporary behind c_str() lives until the end of this
  // statement, by which time PlayersSql has copied it. The player id settles the order of players
  // with the same lastSeen.
  static const std::string sql =
      PlayersSql((" ORDER BY lastSeen DESC, p.id DESC LIMIT " + std::to_string(MaxPlayers)).c_str());
  return _db.Query(sql.c_str(), {std::to_string(_gameId)});
}

// The first query also checks the game id, so a player of another game counts as unknown. The
// later ones filter by player id alone and depend on that check having passed. They run one after
// another, not in one transaction, so a request arriving in between may show up in some lists and
// not in others.
std::optional<Json> ConsoleQueries::Player(std::int64_t playerId) {
  static const std::string sql = PlayersSql(" AND p.id = ?2");
  const std::string id = std::to_string(playerId);
  Json rows = _db.Query(sql.c_str(), {std::to_string(_gameId), id});
  if (rows.empty()) return std::nullopt;
  Json player = Json::object();
  player["player"] = rows[0];
  player["sessions"] = _db.Query(
      "SELECT record_key AS key, duration, confirmed, received_at AS receivedAt, impression_data AS impressionData"
      " FROM session_records WHERE player_id = ?1 ORDER BY received_at, record_key",
      {id});
  player["sessionSummaries"] = _db.Query(
      "SELECT CAST(duration AS INTEGER) AS duration, rewarded_watched AS rewardedWatched,"
      " interstitial_watched AS interstitialWatched, banner_watched AS bannerWatched, received_at AS receivedAt"
      " FROM sessions WHERE player_id = ?1 ORDER BY id",
      {id});
  player["progress"] = _db.Query(
      "SELECT step_name AS stepName, step_count AS stepCount, step_duration AS stepDuration, status,"
      " received_at AS receivedAt FROM progress WHERE player_id = ?1 ORDER BY id",
      {id});
  player["payments"] = _db.Query(
      "SELECT id AS paymentId, is_subscription AS isSubscription, receipt, price, currency,"
      " user_initiated AS userInitiated, received_at AS receivedAt FROM payments WHERE player_id = ?1 ORDER BY id",
      {id});
  player["attributes"] =
      _db.Query("SELECT name, value, updated_at AS updatedAt FROM attributes WHERE player_id = ?1 ORDER BY name", {id});
  // The newest rows come first here, unlike the lists above, so that the limit cuts off the oldest
  // requests.
  player["requests"] = _db.Query(
      "SELECT at_ms AS atMs, endpoint, http_status AS httpStatus, return_code AS returnCode, latency_ms AS latencyMs"
      " FROM requests WHERE player_id = ?1 ORDER BY id DESC LIMIT ?2",
      {id, std::to_string(MaxRequests)});
  // Reads the sessions list stored above, so it has to come after that query.
  player["impressions"] = Impressions(player["sessions"]);
  return player;
}

// The impression texts the records carry, one row per network and format; texts that are not
// the expected container are skipped (the game may send "{}").
Json ConsoleQueries::Impressions(const Json& sessions) {
  Json rows = Json::array();
  for (const Json& session : sessions) {
    // The element is const, and looking up an absent key in a const JSON object is undefined. The
    // sessions must therefore come from a query that names both impressionData and key; a NULL
    // column is fine and is skipped here.
    if (!session["impressionData"].is_string()) continue;
    Json container = Json::parse(session["impressionData"].get<std::string>(), nullptr, false);
    // With exceptions switched off, broken text parses to a discarded value, which is not an
    // object and is skipped by the same test.
    if (!container.is_object() || !container.contains("impressionDataList")) continue;
    const Json& list = container["impressionDataList"];
    if (!list.is_array()) continue;
    for (const Json& item : list) {
      if (!item.is_object()) continue;
      rows.push_back({{"sessionKey", session["key"]},
                      {"adGroupType", item.value("g", Json())},
                      {"adNetwork", item.value("n", Json())},
                      {"adUnitFormat", item.value("f", Json())},
                      {"watchCount", item.value("c", Json())},
                      {"adRevenue", item.value("r", Json())}});
    }
  }
  return rows;
}

Json ConsoleQueries::Charts() {
  Json charts = Json::object();
  charts["requests"] = RequestsOverTime();
  charts["sessionLengths"] = SessionLengths();
  charts["levels"] = Levels();
  charts["fps"] = _db.Query(
      "SELECT CAST(initial_fps AS INTEGER) AS initialFps, CAST(final_fps AS INTEGER) AS finalFps,"
      " CAST(quality_setting AS INTEGER) AS qualitySetting FROM performance WHERE game_id = ?1 ORDER BY id LIMIT 500",
      {std::to_string(_gameId)});
  return charts;
}

// Counts per endpoint in ChartBuckets equal slices of the time the log covers (at least a
// second each), so the chart reads the same for a minute of testing and a day of play.
Json ConsoleQueries::RequestsOverTime() {
  Json span = _db.Query("SELECT MIN(at_ms) AS first, MAX(at_ms) AS last FROM requests");
  Json result = {{"bucketMs", 1000}, {"start", 0}, {"series", Json::object()}};
  // MIN and MAX over an empty table still give one row, with NULL in both columns. The type test
  // catches that, and the empty() test catches a failed query.
  if (span.empty() || !span[0]["first"].is_number_integer()) return result;
  const std::int64_t first = span[0]["first"].get<std::int64_t>();
  const std::int64_t last = span[0]["last"].get<std::int64_t>();
  // The + 1 makes a bucket longer than a thirtieth of the span, so there are at most ChartBuckets
  // of them. A span of 59000 ms gives 59000 / 30 + 1 = 1967 ms and 59000 / 1967 + 1 = 30 buckets;
  // a span of 4500 ms falls back to 1000 ms and gives 5.
  const std::int64_t bucketMs = std::max<std::int64_t>(1000, (last - first) / ChartBuckets + 1);
  Json counts =
      _db.Query("SELECT endpoint, (at_ms - ?1) / ?2 AS bucket, COUNT(*) AS n FROM requests GROUP BY endpoint, bucket",
                {std::to_string(first), std::to_string(bucketMs)});
  const std::int64_t buckets = (last - first) / bucketMs + 1;
  for (const Json& row : counts) {
    Json& series = result["series"][row["endpoint"].get<std::string>()];
    // GROUP BY returns no row for a slice without requests, so each series starts as zeros and
    // only the slices that have some are overwritten.
    if (series.is_null()) series = Json(std::vector<std::int64_t>(static_cast<std::size_t>(buckets), 0));
    series[row["bucket"].get<std::size_t>()] = row["n"];
  }
  result["bucketMs"] = bucketMs;
  result["start"] = first;
  return result;
}

Json ConsoleQueries::SessionLengths() {
  // Lower holds the first second of each bin and Labels its caption, so both need the same length
  // and order.
  static constexpr std::array<std::int64_t, 7> Lower = {0, 10, 30, 60, 120, 300, 600};
  static const Json Labels = {"0-9 s", "10-29 s", "30-59 s", "1-2 min", "2-5 min", "5-10 min", "10+ min"};
  // UNION ALL keeps sessions of equal length apart; a plain UNION would merge them and spoil the
  // counts.
  Json durations = _db.Query(
      "SELECT duration FROM session_records WHERE game_id = ?1"
      " UNION ALL SELECT CAST(s.duration AS INTEGER) FROM sessions s JOIN players p ON p.id = s.player_id"
      " WHERE p.game_id = ?1",
      {std::to_string(_gameId)});
  std::vector<std::int64_t> counts(Lower.size(), 0);
  for (const Json& row : durations) {
    if (!row["duration"].is_number_integer()) continue;
    // Finds the first bound above the duration; the bin is the one before it. 45 s stops at 60,
    // index 3, and counts in bin 2, "30-59 s"; exactly 60 s stops at 120 and counts in bin 3. A
    // negative duration gives 0 and is not counted.
    auto bin = std::upper_bound(Lower.begin(), Lower.end(), row["duration"].get<std::int64_t>()) - Lower.begin();
    if (bin > 0) ++counts[static_cast<std::size_t>(bin - 1)];
  }
  return {{"labels", Labels}, {"counts", counts}};
}

// Covers the players that Players returns, so at most MaxPlayers of them. A player whose best step
// is L12 counts under level 13 if it was passed and under 12 if it failed; one without level steps
// counts under 1. The map sorts by number, which puts level 10 behind level 9, and levels nobody
// stands at get no entry.
Json ConsoleQueries::Levels() {
  Json players = Players();
  std::map<std::int64_t, std::int64_t> perLevel;
  for (const Json& player : players) {
    if (player["levelReached"].is_number_integer()) ++perLevel[player["levelReached"].get<std::int64_t>()];
  }
  Json labels = Json::array();
  Json counts = Json::array();
  for (auto [level, count] : perLevel) {
    labels.push_back("level " + std::to_string(level));
    counts.push_back(count);
  }
  return {{"labels", labels}, {"counts", counts}};
}

}  // namespace gmdev
