/*
 * Keeps a list of secrets in the service context and masks them in text. Register stores the plain
 * and the URL-encoded form and keeps the list sorted by length; Redact runs the text through
 * ReplaceTokens once per form, in that order.
 */
#include "backend/core/SecretRedaction.h"

#include <algorithm>
#include <cctype>

#include "engine/net/HttpForm.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoGM {
namespace {

// Registered secrets belong to the run that registered them (the service context's reset ends them).
struct RegisteredSecrets {
  std::vector<std::string> forms;
};

std::vector<std::string>& Secrets() { return TarvoUtils::ServiceContext::Part<RegisteredSecrets>().forms; }

// A character that could continue the secret, so a match next to it is part of a longer word.
bool CanBePartOf(char c, std::string_view secret) {
  // The cast is needed because isalnum is undefined for negative char values, which bytes of UTF-8
  // text can be.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || secret.find(c) != std::string_view::npos;
}

bool IsWholeToken(std::string_view text, std::size_t at, std::string_view secret) {
  const std::size_t end = at + secret.size();
  if (at > 0 && CanBePartOf(text[at - 1], secret)) return false;
  return end >= text.size() || !CanBePartOf(text[end], secret);
}

std::string ReplaceTokens(std::string_view text, std::string_view secret) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(secret); at != std::string_view::npos; at = text.find(secret, at + 1)) {
    // With the secret "k", "k=ok&k" becomes "***=ok&***": the middle match is skipped because "o"
    // stands before it. A match that starts inside text already replaced is skipped too, which
    // keeps the length below from wrapping around.
    if (at < copied || !IsWholeToken(text, at, secret)) continue;
    out.append(text.substr(copied, at - copied));
    out.append(SecretRedaction::Mask);
    copied = at + secret.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

void SecretRedaction::Register(std::string_view secret) {
  if (secret.empty()) return;
  auto& secrets = Secrets();
  for (std::string form : {std::string(secret), engine::net::HttpForm::EncodeComponent(secret)}) {
    // A secret that encoding leaves unchanged yields two equal forms, and only one is stored.
    if (std::find(secrets.begin(), secrets.end(), form) == secrets.end()) secrets.push_back(std::move(form));
  }
  // Sorted again on every call, since Redact relies on longest first.
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string SecretRedaction::Redact(std::string_view text) { return RedactTokens(text, Secrets()); }

std::string SecretRedaction::RedactTokens(std::string_view text, const std::vector<std::string>& secrets) {
  std::string out(text);
  for (const auto& secret : secrets) out = ReplaceTokens(out, secret);
  return out;
}

}  // namespace TarvoGM
