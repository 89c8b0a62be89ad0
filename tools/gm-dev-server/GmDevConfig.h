#pragma once
// The game's backend identity, read from the same file the game client reads
// (assets/backend/gm-config.json): {"gameId": int, "secretKey": string, "baseUrl": string}.
#include <string>

namespace gmdev {

struct GmDevConfig {
  int gameId = 0;         // the one game this server accepts
  std::string secretKey;  // never logged
  std::string baseUrl;    // informational; the server always answers under "/tracker"

  // Returns an error text, empty on success.
  static std::string Load(const std::string& path, GmDevConfig& out);
};

}  // namespace gmdev
