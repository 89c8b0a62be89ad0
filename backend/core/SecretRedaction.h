#pragma once
// backend/core/SecretRedaction.h — keeps the game's secret key out of log lines.
//
// A backend answer or a transport error may echo the request, secret key included. Every text of
// outside origin that the client logs goes through Redact() (see OutsideLog.h), which replaces each
// registered secret (as it is and URL-encoded) with "***". The list lives in the service
// context, so it ends with the run.
//
// Design decisions
//   - A secret is replaced only where it stands as a whole token: the characters on both sides of
//     a match must be ones the secret cannot contain (anything but letters, digits and the
//     secret's own characters). So a short secret such as "k" still disappears from
//     "secretKey=k&gameId=1" but leaves "ok" alone.
//   - Longer secrets are tried first, so a secret that contains another is replaced whole.
#include <string>
#include <string_view>
#include <vector>

namespace TarvoGM {

class SecretRedaction {
 public:
  static constexpr std::string_view Mask = "***";

  static void Register(std::string_view secret);  // empty secrets are ignored
  static std::string Redact(std::string_view text);
  // The matching itself, on a given list of secrets (longest first).
  static std::string RedactTokens(std::string_view text, const std::vector<std::string>& secrets);
};

}  // namespace TarvoGM
