/*
 * Dispatches requests by path and applies injected faults around the backend. A tracker request is
 * validated, recorded, matched against the fault plan, possibly held and delayed, and only then
 * answered by a fault or by GmBackend. Control requests change the plan and wake held requests.
 * Requests arrive on several threads; _mutex guards the hold counters, the release generations and
 * the stop flag, and the single condition variable _wake serves both delays and holds.
 */
#include "tools/gm-dev-server/DevRouter.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

#include "engine/net/HttpForm.h"
#include "tools/gm-dev-server/SyncLog.h"

namespace gmdev {
namespace {

using Json = nlohmann::json;
constexpr std::string_view TrackerPrefix = "/tracker/";

// Invalid UTF-8 in echoed client text is replaced while dumping; the default error handler would
// throw.
HttpReply JsonReply(unsigned status, const Json& json) {
  return {status, json.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

HttpReply EnvelopeError(unsigned status, int code, const std::string& message) {
  return JsonReply(status, Json{{"ServerReturnCode", code}, {"message", message}});
}

// An absent number reads as 0; a present one must be a whole non-negative number.
bool ReadCount(const engine::net::HttpForm& form, const char* name, int& out) {
  // Leaves out untouched when the field is absent or empty, so callers preset 0. "12x" fails
  // because parsing stops before the end, and "-1" fails the sign check.
  const std::string* text = form.Find(name);
  if (text == nullptr || text->empty()) return true;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), out);
  return error == std::errc() && end == text->data() + text->size() && out >= 0;
}

}  // namespace

// A known path with the wrong method, such as GET /_control, also falls through to the 404.
HttpReply DevRouter::Route(const std::string& method, const std::string& path, const std::string& body) {
  // Searching from position 0 only matches a prefix: "/tracker/payment" is passed on as "payment".
  if (path.rfind(TrackerPrefix, 0) == 0) return Tracker(method, path.substr(TrackerPrefix.size()), body);
  if (path == "/_stats" && (method == "GET" || method == "POST")) return JsonReply(200, StatsWithHolds());
  if (path == "/_control" && method == "POST") return Control(body);
  return EnvelopeError(404, 1, "unknown path");
}

HttpReply DevRouter::Tracker(const std::string& method, const std::string& endpoint, const std::string& body) {
  if (!GmBackend::IsEndpoint(endpoint)) return EnvelopeError(404, 1, "unknown endpoint");
  if (method != "POST") return EnvelopeError(405, 1, "only POST is accepted");
  auto form = engine::net::HttpForm::Decode(body);
  if (!form) return EnvelopeError(400, 1, "body is not a URL-encoded form");
  // Recorded before any fault applies, so requests that are held or made to fail show up in the
  // statistics as well.
  _stats.Record(endpoint, *form);
  // Take uses up one request's worth of faults, so it must be called exactly once per request.
  FaultAction fault = _faults.Take(endpoint);
  if (fault.hold) Hold(endpoint);
  Sleep(fault.delayMs);
  // These answers return before the backend is called, so nothing is stored for the request.
  if (fault.fail || fault.malformed) {
    synclog::Info(fmt::format("/tracker/{0} -> injected {1}", endpoint, fault.fail ? "failure" : "malformed body"));
    if (fault.fail) return EnvelopeError(500, -1, "injected failure");
    return {200, MalformedBody};
  }
  if (fault.echo) {
    synclog::Info(fmt::format("/tracker/{0} -> injected echo", endpoint));
    return {400, body};
  }
  // Handle returns nullopt only for an unknown endpoint, which was refused above, so the
  // dereference holds.
  Envelope envelope = *_backend.Handle(endpoint, *form);
  // The request has been processed by now; only the reported code changes. The value 3 becomes a
  // number and "0" in quotes a string, while text that is not JSON, such as abc, is sent as the
  // string "abc".
  if (fault.returnCode) {
    Json code = Json::parse(*fault.returnCode, nullptr, false);
    envelope.body["ServerReturnCode"] = code.is_discarded() ? Json(*fault.returnCode) : code;
  }
  synclog::Info(fmt::format("/tracker/{0} -> {1} ServerReturnCode {2}", endpoint, envelope.status,
                            envelope.body["ServerReturnCode"].dump(-1, ' ', false, Json::error_handler_t::replace)));
  return JsonReply(envelope.status, envelope.body);
}

// resetStats is handled here because FaultPlan does not know it, and reset is the one fault op
// that needs no endpoint.
HttpReply DevRouter::Control(const std::string& body) {
  auto form = engine::net::HttpForm::Decode(body);
  if (!form || !form->Has("op")) return JsonReply(400, Json{{"ok", false}, {"error", "missing op"}});
  const std::string& op = *form->Find("op");
  std::string endpoint = form->Has("endpoint") ? *form->Find("endpoint") : std::string();
  int count = 0;
  int ms = 0;
  std::string error;
  if (!ReadCount(*form, "count", count) || !ReadCount(*form, "ms", ms)) {
    error = "count and ms must be whole non-negative numbers";
  } else if (op == "resetStats") {
    _stats.Reset();
  } else if (op != "reset" && !GmBackend::IsEndpoint(endpoint)) {
    error = "unknown endpoint '" + endpoint + "'";
  } else {
    error = _faults.Apply(op, endpoint, count, ms, form->Has("value") ? *form->Find("value") : std::string());
  }
  if (!error.empty()) return JsonReply(400, Json{{"ok", false}, {"error", error}});
  // Apply has already switched the hold off in the plan, so requests that come later pass; this
  // wakes those already waiting. In the opposite order a request arriving in between would still
  // be held.
  if (op == "release") Release(endpoint);
  if (op == "reset") Release({});
  synclog::Info(fmt::format("control: {0} {1} count={2} ms={3}", op, endpoint, count, ms));
  return JsonReply(200, Json{{"ok", true}});
}

// Waits on the condition variable instead of sleeping so that Stop can cut the delay short. A
// wake-up from Release leaves _stopping false, and the wait goes on for the remaining time.
void DevRouter::Sleep(int ms) {
  if (ms <= 0) return;
  std::unique_lock lock(_mutex);
  _wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping; });
}

Json DevRouter::StatsWithHolds() {
  Json stats = _stats.ToJson();
  std::lock_guard lock(_mutex);
  // Entries stay in the map at 0 after their requests have gone, so those are left out.
  for (const auto& [endpoint, count] : _held)
    if (count > 0) stats["endpoints"][endpoint]["held"] = count;
  return stats;
}

void DevRouter::Hold(const std::string& endpoint) {
  synclog::Info(fmt::format("/tracker/{0} held until released", endpoint));
  std::unique_lock lock(_mutex);
  // Remembers the generation at arrival: if it is 4, the next release makes it 5 and lets every
  // request that saw 4 go, while one arriving afterwards waits for 6. Reading through operator[]
  // also creates the entry that a release of all endpoints walks over.
  const long generation = _releases[endpoint];
  ++_held[endpoint];
  _wake.wait(lock, [&] { return _stopping || _releases[endpoint] != generation; });
  --_held[endpoint];
}

void DevRouter::Release(const std::string& endpoint) {
  {
    std::lock_guard lock(_mutex);
    if (endpoint.empty()) {
      for (auto& [name, generation] : _releases) ++generation;
    } else {
      ++_releases[endpoint];
    }
  }
  // All waiters share one condition variable, so waking just one could pick a request of another
  // endpoint or a delay.
  _wake.notify_all();
}

void DevRouter::Stop() {
  {
    // Set under the mutex so that no waiter can miss the change between testing its condition and
    // going to sleep. The flag is not cleared again.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
}

}  // namespace gmdev
