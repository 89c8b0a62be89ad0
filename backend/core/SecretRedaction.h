#pragma once
// backend/core/SecretRedaction.h — keeps the game's secret key out of log lines.
//
// A backend answer or a transport error may echo the request, secret key included. Every text of
// outside origin that the client logs goes through Redact(), which replaces each registered secret
// (as it is and URL-encoded) with "***".
#include <string>
#include <string_view>

namespace TarvoGM {

class SecretRedaction {
 public:
  static void Register(std::string_view secret);  // empty secrets are ignored
  static std::string Redact(std::string_view text);
  static void Clear();  // tests
};

}  // namespace TarvoGM
