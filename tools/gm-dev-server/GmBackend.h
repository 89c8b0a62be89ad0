#pragma once
// The endpoints under "/tracker": checks the common fields, stores what each request carries and
// builds the envelope {"ServerReturnCode": code, ...}.
//
// Return codes: 0 success, 1 malformed request (missing or unreadable field; HTTP 400),
// 2 gameId and secretKey do not match, 3 unknown playerId, -1 storage failure (HTTP 500).
// Codes 2 and 3 come with HTTP 200, as application-level refusals.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"
#include "tools/gm-dev-server/GmDevConfig.h"
#include "tools/gm-dev-server/GmStore.h"
#include "tools/gm-dev-server/LiveSettings.h"

namespace gmdev {

struct Envelope {
  unsigned status = 200;  // HTTP status
  nlohmann::json body;    // always holds "ServerReturnCode"
};

class GmBackend {
 public:
  GmBackend(GmDevConfig config, LiveSettings& settings, GmStore& store);

  // nullopt when the endpoint does not exist.
  std::optional<Envelope> Handle(const std::string& endpoint, const engine::net::HttpForm& form);

  static bool IsEndpoint(const std::string& endpoint);
  static std::vector<std::string> Endpoints();

 private:
  struct Context {
    const engine::net::HttpForm& form;
    int gameId = 0;
    std::int64_t playerId = 0;
  };

  Envelope Initialize(const Context& c);
  Envelope UpdateSession(const Context& c);
  Envelope UpdateSessionData(const Context& c);
  Envelope UpdateSessionDataSuccess(const Context& c);
  Envelope UpdatePlayerProgress(const Context& c);
  Envelope Performance(const Context& c);
  Envelope Payment(const Context& c);
  Envelope UpdateAbTestAttributes(const Context& c);
  Envelope UpdateAdvertiserId(const Context& c);
  Envelope UpdateAppsFlyerAttributes(const Context& c);
  Envelope UpdatePushAttributes(const Context& c);

  std::optional<Envelope> CheckCommonFields(const engine::net::HttpForm& form, int& gameId) const;

  GmDevConfig _config;
  LiveSettings& _settings;
  GmStore& _store;
};

}  // namespace gmdev
