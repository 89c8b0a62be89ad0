/*
 * Layers the sources onto one settings object: Load applies the JSON file and then the
 * environment, and Current puts the command-line URL on top when it first loads. A field is
 * overwritten only after the new value has passed its check, which is how the earlier value
 * survives a bad one. The loaded settings and the URL override are kept in the service context and
 * shared by all callers. SetTrackerUrlOverride works before or after the first Current, because it
 * both remembers the URL and patches settings that are already loaded.
 */
#include "backend/core/TavGmBackendSettings.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend/core/OutsideLog.h"
#include "backend/core/SecretRedaction.h"
#include "backend/core/TavGmJson.h"
#include "engine/core/Assets.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoGM {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGmBackendSettings", TarvoLog::DebugLevels::Info);
  return log;
}

// The override is kept apart from the settings so that one given before the first load is not
// lost; Current copies it in after Load.
struct Global {
  std::optional<TavGmBackendSettings> current;
  std::optional<std::string> trackerUrlOverride;
};

Global& GetGlobal() { return TarvoUtils::ServiceContext::Part<Global>(); }

// Returns a copy, because the pointer from getenv may become invalid when the environment changes.
// A variable that is set but empty gives an empty text, not nullopt, so the caller has to judge
// it.
std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The authority of an http(s) URL ("host[:port]"), or std::nullopt for any other URL.
std::optional<std::string_view> Authority(std::string_view url) {
  const std::string lowered = Lower(url.substr(0, 8));
  std::size_t start = 0;
  if (lowered.rfind("http://", 0) == 0) start = 7;
  else if (lowered.rfind("https://", 0) == 0) start = 8;
  else return std::nullopt;
  const std::size_t end = url.find('/', start);
  return url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Drops the port. An IPv6 host contains colons itself, so it is taken from between its brackets:
// "[::1]:8080" gives "::1". A missing closing bracket gives an empty host, which IsValidTrackerUrl
// refuses.
std::string_view HostOf(std::string_view authority) {
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

// Only the strict dotted-decimal form: curl (like inet_aton) reads "0127" as octal, "0x7f" as hex
// and "127.1" as 127.0.0.1, so any other spelling may name another address than it seems to.
bool IsLoopbackIpv4(std::string_view host) {
  int parts = 0;
  while (!host.empty()) {
    const std::size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    int value = -1;
    // from_chars stops at the first character that is no digit, so the comparison of end with the
    // end of the part is what rejects "1x".
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0 || value > 255) return false;
    if (part.size() > 1 && part.front() == '0') return false;
    if (parts == 0 && value != 127) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
    // A dot with nothing after it, as in "127.0.0.1.", would otherwise leave the loop with four
    // parts and pass.
    if (host.empty()) return false;
  }
  return parts == 4;
}

// Writes value only on success, so ApplyEnvironment can pass the GameId field itself and keep the
// file's id when the text is bad.
bool ParseGameId(std::string_view text, int& value) {
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed <= 0) return false;
  value = parsed;
  return true;
}

void ApplyTrackerUrl(TavGmBackendSettings& settings, std::string_view url, std::string_view source) {
  if (!TavGmBackendSettings::IsValidTrackerUrl(url)) {
    OutsideLog::Error(Log(), fmt::format("{0}: \"{1}\" is not a usable backend URL (http(s), ending with \"/tracker\"; "
                                         "plain http only to this machine); keeping \"{2}\"",
                                         source, url, settings.TrackerUrl));
    return;
  }
  settings.TrackerUrl = std::string(url);
}

// Each entry is checked on its own: a bad "gameId" does not stop "secretKey" or "baseUrl" from
// being applied, and an absent entry is no error.
void ApplyFile(TavGmBackendSettings& settings, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log().Warning(fmt::format("Backend config file {0} cannot be read; using built-in values", path));
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<JsonValue> root = TavGmJson::Parse(text.str(), &error);
  if (!root || !root->is_object()) {
    Log().Error(fmt::format("Backend config file {0} is not a JSON object ({1}); using built-in values", path,
                            root ? "another JSON value" : error));
    return;
  }
  if (auto id = root->find("gameId"); id != root->end()) {
    // The number is compared as 64 bits before it is narrowed, so 3000000000 is refused instead of
    // wrapping to a negative id.
    if (id->is_number_integer() && id->get<std::int64_t>() > 0 && id->get<std::int64_t>() <= INT32_MAX)
      settings.GameId = static_cast<int>(id->get<std::int64_t>());
    else Log().Error(fmt::format("{0}: \"gameId\" must be a positive 32-bit integer", path));
  }
  if (auto key = root->find("secretKey"); key != root->end()) {
    if (key->is_string()) settings.SecretKey = key->get<std::string>();
    else Log().Error(fmt::format("{0}: \"secretKey\" must be a text", path));
  }
  if (auto url = root->find("baseUrl"); url != root->end()) {
    if (url->is_string()) ApplyTrackerUrl(settings, url->get<std::string>(), path);
    else Log().Error(fmt::format("{0}: \"baseUrl\" must be a text", path));
  }
  // Pairs each key with the address of its field so that both prefixes share one check. They need
  // only be http(s) URLs; the "/tracker" ending is not asked of them.
  for (auto [key, field] : {std::pair{"androidStorePagePrefix", &settings.AndroidStorePagePrefix},
                            std::pair{"iosStorePagePrefix", &settings.IosStorePagePrefix}}) {
    auto found = root->find(key);
    if (found == root->end()) continue;
    // Only the presence of an authority is tested. The view inside the result points into a
    // temporary text that ends with this condition, so it must not be kept.
    if (found->is_string() && Authority(found->get<std::string>())) *field = found->get<std::string>();
    else Log().Error(fmt::format("{0}: \"{1}\" must be an http(s) URL", path, key));
  }
}

void ApplyEnvironment(TavGmBackendSettings& settings, const TavGmBackendSettings::Environment& environment) {
  if (auto url = environment("BOXWIND_GM_URL")) ApplyTrackerUrl(settings, *url, "BOXWIND_GM_URL");
  if (auto id = environment("BOXWIND_GM_GAME_ID")) {
    if (!ParseGameId(*id, settings.GameId))
      Log().Error("BOXWIND_GM_GAME_ID must be a positive decimal integer; ignored");
  }
  if (auto secret = environment("BOXWIND_GM_SECRET")) {
    // An empty variable counts as a mistake, not as a key; taking it would wipe the key read from
    // the file.
    if (secret->empty()) Log().Error("BOXWIND_GM_SECRET is empty; ignored");
    else settings.SecretKey = *secret;
  }
}

}  // namespace

TavGmBackendSettings TavGmBackendSettings::Load(const std::string& configPath, const Environment& environment) {
  TavGmBackendSettings settings;
  ApplyFile(settings, configPath);
  ApplyEnvironment(settings, environment ? environment : Environment(&ProcessEnvironment));
  // Registered once both sources have been applied, so the key that is actually used is the one
  // known to the redaction before the settings are handed out.
  SecretRedaction::Register(settings.SecretKey);
  return settings;
}

const TavGmBackendSettings& TavGmBackendSettings::Current() {
  Global& g = GetGlobal();
  if (!g.current) {
    g.current = Load(engine::Assets::PathOf(DefaultConfigResource));
    // Applied after Load so that it wins over BOXWIND_GM_URL. It needs no second check, because
    // SetTrackerUrlOverride stores only valid URLs.
    if (g.trackerUrlOverride) g.current->TrackerUrl = *g.trackerUrlOverride;
  }
  return *g.current;
}

// Installs the settings as given: an override remembered earlier is not applied to them, but a
// later SetTrackerUrlOverride is. The key must be registered before the move empties it.
void TavGmBackendSettings::SetCurrent(TavGmBackendSettings settings) {
  SecretRedaction::Register(settings.SecretKey);
  GetGlobal().current = std::move(settings);
}

bool TavGmBackendSettings::SetTrackerUrlOverride(std::string_view url) {
  if (!IsValidTrackerUrl(url)) {
    OutsideLog::Error(Log(), fmt::format("--backend-url: \"{0}\" is not a usable backend URL (http(s), ending with "
                                         "\"/tracker\"; plain http only to this machine); ignored",
                                         url));
    return false;
  }
  Global& g = GetGlobal();
  g.trackerUrlOverride = std::string(url);
  if (g.current) g.current->TrackerUrl = *g.trackerUrlOverride;
  return true;
}

// Plain http would carry the secret key readable by anyone on the way, so it is accepted only
// for a backend on this machine. User info ("name@host") is refused: it hides the real host.
bool TavGmBackendSettings::IsValidTrackerUrl(std::string_view url) {
  std::optional<std::string_view> authority = Authority(url);
  if (!authority || authority->empty() || authority->find('@') != std::string_view::npos) return false;
  if (HostOf(*authority).empty()) return false;
  // Refuses spaces, control characters and backslashes. With "?" or "#" allowed, the ending
  // checked below could belong to a query or fragment instead of the path.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == '\\') return false;
  constexpr std::string_view suffix = "/tracker";
  if (url.size() < suffix.size() || url.substr(url.size() - suffix.size()) != suffix) return false;
  const bool secure = Lower(url.substr(0, 8)) == "https://";
  return secure || IsLoopbackUrl(url);
}

bool TavGmBackendSettings::IsLoopbackUrl(std::string_view url) {
  std::optional<std::string_view> authority = Authority(url);
  // In "localhost:1@other" HostOf would return "localhost", although the connection goes to
  // "other".
  if (!authority || authority->find('@') != std::string_view::npos) return false;
  const std::string host = Lower(HostOf(*authority));
  return host == "localhost" || host == "::1" || IsLoopbackIpv4(host);
}

}  // namespace TarvoGM
