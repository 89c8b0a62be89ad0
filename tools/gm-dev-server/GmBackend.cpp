/*
 * Answers the tracker endpoints from the configuration, the live settings and the store. Handle
 * runs the same checks for every endpoint (credentials, required fields, player) and then calls
 * the endpoint's method through a table, so those methods can read their required fields without
 * testing for them. Refusals come back as envelopes with a ServerReturnCode: 1 for a malformed
 * request, 2 for wrong credentials, 3 for an unknown player and -1 when the store fails.
 */
#include "tools/gm-dev-server/GmBackend.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <map>

#include "tools/gm-dev-server/SyncLog.h"

namespace gmdev {
namespace {

using engine::net::HttpForm;
using Json = nlohmann::json;

// Fields every endpoint requires after the common three (optional ones are left out).
const std::map<std::string, std::vector<const char*>>& RequiredFields() {
  // The keys double as the list of known endpoints: IsEndpoint, Endpoints and Handle all rely on
  // them. A new endpoint needs an entry here and one in the handler table.
  static const std::map<std::string, std::vector<const char*>> fields = {
      {"initialize",
       {"platform", "environment", "deviceId", "userAge", "lang", "deviceModel", "deviceOs", "clientVersion"}},
      {"updateSession",
       {"playerId", "duration", "rewardedWatched", "interstitialWatched", "bannerWatched", "estBannerRevenue",
        "estInterstitialRevenue", "estRewardedRevenue"}},
      {"updateSessionData", {"playerId", "sessionData"}},
      {"updateSessionDataSuccess", {"keys"}},
      {"updatePlayerProgress", {"playerId", "progress"}},
      {"performance", {"deviceModel", "deviceOs", "qualitySetting", "initialFps", "finalFps"}},
      {"payment", {"playerId", "isSubscription", "receipt", "userInitiated"}},
      {"updatePlayerAbTestAttributes", {"playerId", "abTestId", "abTestGroup"}},
      {"updatePlayerAdvertiserId", {"playerId", "advertiserId"}},
      {"updatePlayerAppsFlyerAttributes", {"playerId", "conversionData"}},
      {"updatePlayerPushAttributes", {"playerId", "pushToken"}},
  };
  return fields;
}

Envelope Reply(unsigned status, int code, std::string message = {}) {
  Envelope envelope{status, Json{{"ServerReturnCode", code}}};
  if (!message.empty()) envelope.body["message"] = std::move(message);
  return envelope;
}

Envelope Ok() { return Reply(200, 0); }
Envelope BadRequest(std::string message) { return Reply(400, 1, std::move(message)); }
Envelope StorageFailure() { return Reply(500, -1, "storage failure"); }

// The whole text must be a number that fits T; empty text, trailing characters and overflow all
// give nullopt.
template <typename T>
std::optional<T> ParseInteger(const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::int64_t ServerTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A missing key or a value that is not an integer, such as "12" in quotes or 1.5, reads as 0
// instead of being refused.
std::int64_t IntegerOr(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// Skips empty pieces, so "a,,b," gives "a" and "b". Spaces are kept as part of a key.
std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // When the text ends with a comma, start equals its size for one last round, which adds nothing
  // and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) keys.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

}  // namespace

// The settings and the store are held by reference and must outlive the backend.
GmBackend::GmBackend(GmDevConfig config, LiveSettings& settings, GmStore& store)
    : _config(std::move(config)), _settings(settings), _store(store) {}

bool GmBackend::IsEndpoint(const std::string& endpoint) { return RequiredFields().count(endpoint) != 0; }

// Names come out in alphabetical order, as the map is sorted.
std::vector<std::string> GmBackend::Endpoints() {
  std::vector<std::string> names;
  for (const auto& entry : RequiredFields()) names.push_back(entry.first);
  return names;
}

// Returns the refusal, or nullopt when the request may go on; gameId is written only in that case.
std::optional<Envelope> GmBackend::CheckCommonFields(const HttpForm& form, int& gameId) const {
  for (const char* name : {"clientApiVersion", "secretKey", "gameId"}) {
    if (!form.Has(name)) return BadRequest(fmt::format("missing field {0}", name));
  }
  auto parsed = ParseInteger<int>(*form.Find("gameId"));
  if (!parsed) return BadRequest("gameId is not an integer");
  // Refused with HTTP 200, so a client has to look at ServerReturnCode, not the status. One
  // message covers both fields and does not tell which was wrong.
  if (*parsed != _config.gameId || *form.Find("secretKey") != _config.secretKey) {
    return Reply(200, 2, "gameId and secretKey do not match");
  }
  gameId = *parsed;
  return std::nullopt;
}

// nullopt means an unknown endpoint and nothing else; every other problem is an envelope.
// Credentials are checked before the endpoint's fields, so a request with a wrong key learns
// nothing about those.
std::optional<Envelope> GmBackend::Handle(const std::string& endpoint, const HttpForm& form) {
  auto required = RequiredFields().find(endpoint);
  if (required == RequiredFields().end()) return std::nullopt;
  int gameId = 0;
  if (auto refused = CheckCommonFields(form, gameId)) return refused;
  for (const char* name : required->second) {
    if (!form.Has(name)) return BadRequest(fmt::format("missing field {0}", name));
  }
  Context c{form, gameId, 0};
  // Checked whenever the form carries a playerId, even where the endpoint does not require one.
  // Without it c.playerId stays 0, which matters to no handler that stores by player, as those
  // list it as required.
  if (form.Has("playerId")) {
    auto playerId = ParseInteger<std::int64_t>(*form.Find("playerId"));
    if (!playerId) return BadRequest("playerId is not an integer");
    // The lookup includes the game, so an id is only accepted together with its gameId.
    if (!_store.IsPlayer(gameId, *playerId)) return Reply(200, 3, "unknown playerId");
    c.playerId = *playerId;
  }
  using Handler = Envelope (GmBackend::*)(const Context&);
  static const std::map<std::string, Handler> handlers = {
      {"initialize", &GmBackend::Initialize},
      {"updateSession", &GmBackend::UpdateSession},
      {"updateSessionData", &GmBackend::UpdateSessionData},
      {"updateSessionDataSuccess", &GmBackend::UpdateSessionDataSuccess},
      {"updatePlayerProgress", &GmBackend::UpdatePlayerProgress},
      {"performance", &GmBackend::Performance},
      {"payment", &GmBackend::Payment},
      {"updatePlayerAbTestAttributes", &GmBackend::UpdateAbTestAttributes},
      {"updatePlayerAdvertiserId", &GmBackend::UpdateAdvertiserId},
      {"updatePlayerAppsFlyerAttributes", &GmBackend::UpdateAppsFlyerAttributes},
      {"updatePlayerPushAttributes", &GmBackend::UpdatePushAttributes},
  };
  // The table must hold every name in RequiredFields, or at() throws for an endpoint that passed
  // the checks above.
  return (this->*handlers.at(endpoint))(c);
}

Envelope GmBackend::Initialize(const Context& c) {
  if (c.form.Find("deviceId")->empty()) return BadRequest("deviceId is empty");
  auto playerId = _store.RegisterDevice(c.gameId, c.form);
  if (!playerId) return StorageFailure();
  synclog::Info(fmt::format("Device {0} is player {1}", *c.form.Find("deviceId"), *playerId));
  // The answer is built from this one copy, so settings edited in the meantime cannot mix into it.
  const DevSettings settings = _settings.Snapshot();
  Envelope envelope = Ok();
  envelope.body["playerId"] = *playerId;
  // Both settings travel as JSON text inside the JSON answer, as the client expects.
  envelope.body["gameSettings"] = Dump(settings.gameSettings);
  // Dumped to text first: {"a":1} arrives as the string "{\"a\":1}", which the client has to parse
  // a second time.
  envelope.body["settings"] = Dump(settings.remoteSettings);
  envelope.body["serverTime"] = ServerTimeMs();
  // The test is sent as a pair or not at all.
  if (settings.abTestId && settings.abTestGroup) {
    envelope.body["abTestId"] = *settings.abTestId;
    envelope.body["abTestGroup"] = *settings.abTestGroup;
  }
  if (settings.qualitySetting) envelope.body["qualitySetting"] = *settings.qualitySetting;
  return envelope;
}

Envelope GmBackend::UpdateSession(const Context& c) {
  return _store.AddSession(c.playerId, c.form) ? Ok() : StorageFailure();
}

// Stores the usable impression records and returns their keys, which tells the client what was
// taken. From [{"k":"a","d":5,"i":"x"},{"d":1}] the first becomes the record a, 5, x and the
// second is skipped, so "Keys" is ["a"]. A missing list is no error and yields no records.
Envelope GmBackend::UpdateSessionData(const Context& c) {
  Json data = Json::parse(*c.form.Find("sessionData"), nullptr, false);
  if (data.is_discarded() || !data.is_object()) return BadRequest("sessionData is not a JSON object");
  std::vector<SessionRecord> records;
  Json accepted = Json::array();
  auto list = data.find("impressionDataList");
  if (list != data.end() && list->is_array()) {
    for (const Json& item : *list) {
      if (!item.is_object() || !item.contains("k") || !item["k"].is_string()) continue;
      // Text is stored as it came, any other JSON type is dumped to text, and a missing "i"
      // becomes an empty string.
      const Json& impressions = item.value("i", Json(""));
      records.push_back({item["k"].get<std::string>(), IntegerOr(item, "d"),
                         impressions.is_string() ? impressions.get<std::string>() : Dump(impressions)});
      accepted.push_back(records.back().key);
    }
  }
  // Keys are reported only after the store has taken the records, so a failed write never looks
  // accepted.
  if (!_store.AddSessionRecords(c.gameId, c.playerId, records)) return StorageFailure();
  Envelope envelope = Ok();
  envelope.body["Keys"] = accepted;
  return envelope;
}

Envelope GmBackend::UpdateSessionDataSuccess(const Context& c) {
  long confirmed = _store.ConfirmSessionRecords(c.gameId, SplitKeys(*c.form.Find("keys")));
  // A negative number signals a store failure; 0 is a valid result and is answered as success.
  if (confirmed < 0) return StorageFailure();
  Envelope envelope = Ok();
  envelope.body["confirmed"] = confirmed;
  return envelope;
}

// All steps are checked before any is stored, so one step without a stepName refuses the whole
// request. Missing numbers in a step read as 0.
Envelope GmBackend::UpdatePlayerProgress(const Context& c) {
  Json steps = Json::parse(*c.form.Find("progress"), nullptr, false);
  if (steps.is_discarded() || !steps.is_array()) return BadRequest("progress is not a JSON array");
  std::vector<ProgressStep> parsed;
  for (const Json& step : steps) {
    if (!step.is_object() || !step.contains("stepName") || !step["stepName"].is_string()) {
      return BadRequest("progress holds a step without a stepName");
    }
    parsed.push_back({step["stepName"].get<std::string>(), IntegerOr(step, "stepCount"),
                      IntegerOr(step, "stepDuration"), IntegerOr(step, "status")});
  }
  return _store.AddProgress(c.playerId, parsed) ? Ok() : StorageFailure();
}

// Needs no player; the measurement is stored under the game.
Envelope GmBackend::Performance(const Context& c) {
  return _store.AddPerformance(c.gameId, c.form) ? Ok() : StorageFailure();
}

Envelope GmBackend::Payment(const Context& c) {
  // The common check only asks whether the field is there, so an empty receipt has to be caught
  // here.
  if (c.form.Find("receipt")->empty()) return BadRequest("receipt is empty");
  auto paymentId = _store.AddPayment(c.playerId, c.form);
  if (!paymentId) return StorageFailure();
  Envelope envelope = Ok();
  envelope.body["paymentId"] = *paymentId;
  return envelope;
}

Envelope GmBackend::UpdateAbTestAttributes(const Context& c) {
  // The group is written only once the id has been stored.
  bool ok = _store.SetAttribute(c.playerId, "abTestId", *c.form.Find("abTestId")) &&
            _store.SetAttribute(c.playerId, "abTestGroup", *c.form.Find("abTestGroup"));
  return ok ? Ok() : StorageFailure();
}

Envelope GmBackend::UpdateAdvertiserId(const Context& c) {
  return _store.SetAttribute(c.playerId, "advertiserId", *c.form.Find("advertiserId")) ? Ok() : StorageFailure();
}

Envelope GmBackend::UpdateAppsFlyerAttributes(const Context& c) {
  const std::string& text = *c.form.Find("conversionData");
  Json conversion = Json::parse(text, nullptr, false);
  if (conversion.is_discarded() || !conversion.is_object()) return BadRequest("conversionData is not a JSON object");
  // Keeps the text exactly as received, not a new dump of the parsed object.
  if (!_store.SetAttribute(c.playerId, "conversionData", text)) return StorageFailure();
  Envelope envelope = Ok();
  // The attribution service's own field names, mapped onto the answer's keys.
  bool organic = conversion.value("af_status", std::string()) == "Organic";
  // Set before the mapping runs, so a media_source string in the same data replaces "Organic".
  if (organic) envelope.body["refSource"] = "Organic";
  const std::pair<const char*, const char*> mapping[] = {
      {"media_source", "refSource"}, {"campaign", "refCampaign"}, {"af_adset", "refAdGroup"}, {"af_ad", "refCreative"}};
  for (auto [from, to] : mapping) {
    // Values that are missing or not strings, such as null, are left out of the answer.
    auto found = conversion.find(from);
    if (found != conversion.end() && found->is_string()) envelope.body[to] = found->get<std::string>();
  }
  return envelope;
}

Envelope GmBackend::UpdatePushAttributes(const Context& c) {
  return _store.SetAttribute(c.playerId, "pushToken", *c.form.Find("pushToken")) ? Ok() : StorageFailure();
}

}  // namespace gmdev
