#pragma once
// tools/gm-dev-server/TrackerCors.h — lets the web build of the game, served from another
// loopback port, talk to the tracker endpoints.
//
// A page may read an answer from another origin only when the answer names that origin in
// Access-Control-Allow-Origin. Only the tracker endpoints get it, and only for an http origin on
// a loopback host (127.0.0.0/8, localhost, [::1]) with any port: the console and its API stay
// same-origin, and no page from another machine can drive the backend through a browser here.
// The game's form POSTs are "simple" requests that need no pre-flight; a pre-flight (OPTIONS) is
// still answered, so a browser that sends one gets the same decision.
#include <string>
#include <utility>
#include <vector>

#include "tools/gm-dev-server/DevRequest.h"

namespace gmdev {

class TrackerCors {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // "http://127.0.0.1:5173" and the like; false for anything else, the empty origin included.
  static bool IsLoopbackOrigin(const std::string& origin);
  // The CORS headers the answer to this request carries (none for a refused origin or a path
  // outside the tracker).
  static Headers HeadersFor(const DevRequest& request);
  // An OPTIONS request to a tracker path: answered by the transport itself, never routed.
  static bool IsPreflight(const DevRequest& request);
};

}  // namespace gmdev
