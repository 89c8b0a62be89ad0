#include "backend/core/SecretRedaction.h"

#include <algorithm>
#include <vector>

#include "engine/net/HttpForm.h"

namespace TarvoGM {
namespace {

std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

void ReplaceAll(std::string& text, const std::string& secret) {
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "***");
}

}  // namespace

void SecretRedaction::Register(std::string_view secret) {
  if (secret.empty()) return;
  auto& secrets = Secrets();
  for (std::string form : {std::string(secret), engine::net::HttpForm::EncodeComponent(secret)}) {
    if (std::find(secrets.begin(), secrets.end(), form) == secrets.end()) secrets.push_back(std::move(form));
  }
  // Longest first, so a secret that contains another is replaced whole.
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string SecretRedaction::Redact(std::string_view text) {
  std::string out(text);
  for (const auto& secret : Secrets()) ReplaceAll(out, secret);
  return out;
}

void SecretRedaction::Clear() { Secrets().clear(); }

}  // namespace TarvoGM
