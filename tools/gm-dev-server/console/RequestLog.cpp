/*
 * Writes one row per tracker request into the requests table, which the player details and the
 * request chart read. Record gets the finished reply, because the return code and sometimes the
 * player id are found only there. What cannot be determined travels as an empty text and is stored
 * as NULL.
 */
#include "tools/gm-dev-server/console/RequestLog.h"

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"

namespace gmdev {
namespace {

using Json = nlohmann::json;
constexpr std::string_view TrackerPrefix = "/tracker/";

// The registering request names no player; its answer does. A confirmation names its records,
// whose keys begin with the player id and "_".
std::string PlayerOf(const DevRequest& request, const Json& answer) {
  auto form = engine::net::HttpForm::Decode(request.body);
  if (form && form->Has("playerId")) return *form->Find("playerId");
  // A key such as "42_7" gives "42"; the cut is at the first underscore.
  if (form && form->Has("keys")) return form->Find("keys")->substr(0, form->Find("keys")->find('_'));
  if (answer.is_object() && answer.contains("playerId") && answer["playerId"].is_number_integer()) {
    return std::to_string(answer["playerId"].get<std::int64_t>());
  }
  return {};
}

std::string ReturnCodeOf(const Json& answer) {
  if (!answer.is_object() || !answer.contains("ServerReturnCode")) return {};
  const Json& code = answer["ServerReturnCode"];
  // A code sent as a number is kept as its text, since the column is TEXT.
  return code.is_string() ? code.get<std::string>() : code.dump();
}

}  // namespace

std::string RequestLog::Open() {
  bool ok = _db.Execute(
      "CREATE TABLE IF NOT EXISTS requests(id INTEGER PRIMARY KEY, at_ms INTEGER, endpoint TEXT,"
      " player_id INTEGER, http_status INTEGER, return_code TEXT, latency_ms REAL)");
  // Lets the console fetch one player's newest requests in id order without sorting.
  ok = ok && _db.Execute("CREATE INDEX IF NOT EXISTS requests_player ON requests(player_id, id)");
  return ok ? std::string() : std::string("cannot create the console's request table");
}

void RequestLog::Record(const DevRequest& request, const HttpReply& reply, double latencyMs) {
  if (request.path.rfind(TrackerPrefix, 0) != 0) return;
  // A reply that is not JSON becomes a discarded value, which both helpers treat as having no
  // answer fields.
  Json answer = Json::parse(reply.body, nullptr, false);
  _db.Execute(
      "INSERT INTO requests(at_ms, endpoint, player_id, http_status, return_code, latency_ms)"
      " VALUES(?1, ?2, CAST(NULLIF(?3, '') AS INTEGER), ?4, NULLIF(?5, ''), ?6)",
      {ConsoleDb::NowMs(), request.path.substr(TrackerPrefix.size()), PlayerOf(request, answer),
       std::to_string(reply.status), ReturnCodeOf(answer), std::to_string(latencyMs)});
}

}  // namespace gmdev
