#pragma once
// Every "/tracker" request a game made, for the console's per-player list and request chart:
// time, endpoint, player, HTTP status, "ServerReturnCode" and how long the answer took (injected
// delays included, as the game felt them). Form values are not kept: they hold the secret key.
#include <string>

#include "tools/gm-dev-server/DevRequest.h"
#include "tools/gm-dev-server/HttpReply.h"
#include "tools/gm-dev-server/console/ConsoleDb.h"

namespace gmdev {

class RequestLog {
 public:
  explicit RequestLog(ConsoleDb& db) : _db(db) {}

  // Creates the table. Returns an error text, empty on success.
  std::string Open();
  // Ignores everything that is not a "/tracker/" request.
  void Record(const DevRequest& request, const HttpReply& reply, double latencyMs);

 private:
  ConsoleDb& _db;
};

}  // namespace gmdev
