/*
 * Takes the server's requests through Answer and splits them: console paths go to Route, the rest
 * to the router and then into the request log. Route checks RefusalOf before anything else, then
 * chooses between the JSON API and the static page files. Reads come from ConsoleQueries or the
 * live settings, while setting edits and faults go through the same LiveSettings and router that
 * serve the games. Open has to succeed before the first request, because it creates the tables
 * that logging and saving write to.
 */
#include "tools/gm-dev-server/console/DevConsole.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

#include "engine/net/HttpForm.h"
#include "tools/gm-dev-server/GmBackend.h"
#include "tools/gm-dev-server/SyncLog.h"
#include "tools/gm-dev-server/console/SettingEdit.h"

namespace gmdev {
namespace {

using Json = nlohmann::json;
constexpr std::string_view ConsolePrefix = "/console";
constexpr std::string_view ApiPrefix = "/console/api/";

// Invalid UTF-8 is written as the replacement character. The default handler would throw, and
// texts reported by a game can hold any bytes.
HttpReply JsonReply(unsigned status, const Json& json) {
  return {status, json.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8"};
}

HttpReply Refused(unsigned status, const std::string& error) {
  return JsonReply(status, Json{{"ok", false}, {"error", error}});
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The host name of a Host header ("127.0.0.1:8787", "[::1]:8787", "localhost").
std::string HostName(const std::string& host) {
  // An IPv6 address contains colons itself, so it is cut behind the bracket: "[::1]:8787" gives
  // "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the name is empty.
  if (StartsWith(host, "[")) return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

bool IsLoopbackName(const std::string& name) {
  return name == "localhost" || name == "[::1]" || StartsWith(name, "127.");
}

std::optional<Json> JsonBody(const std::string& body, std::string& error) {
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "the request body must be a JSON object";
    return std::nullopt;
  }
  return json;
}

Json SettingRows(const Json& settings) {
  Json rows = Json::array();
  for (const auto& [key, value] : settings.items()) {
    rows.push_back({{"key", key}, {"type", SettingEdit::TypeOf(value)}, {"value", value}});
  }
  return rows;
}

// A number field of the fault form may come as a JSON number or as text; absent means 0.
std::string NumberText(const Json& body, const char* name) {
  // A JSON string is returned without its quotes, which dump() would keep, so 3 and "3" both give
  // the text 3. The text is not checked here for being a number.
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) return "0";
  return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

// The class declares _db ahead of _requests, _edits and _queries, so it is built before and
// destroyed after the three that keep a reference to it. The store, settings, router and config in
// the setup are references too and must outlive the console.
DevConsole::DevConsole(const DevConsoleSetup& setup)
    : _setup(setup),
      _db(setup.store),
      _requests(_db),
      _edits(_db),
      _queries(_db, setup.config.gameId),
      _files(setup.webDir) {}

// The order matters: the tables are created through the store's connection, then the reading
// connection is opened, and only then are the kept edits read, which needs both. The first error
// ends the chain.
std::string DevConsole::Open() {
  std::string error = _requests.Open();
  if (error.empty()) error = _edits.Open();
  if (error.empty()) error = _db.Open(_setup.databasePath);
  if (!error.empty()) return error;
  if (int applied = _edits.ApplyTo(_setup.settings); applied > 0) {
    synclog::Info(fmt::format("console: {0} setting edits kept in {1} apply", applied, _setup.databasePath));
  }
  return {};
}

bool DevConsole::Handles(const std::string& path) {
  // The slash keeps a path such as "/consoles" out, which then goes to the router.
  return path == ConsolePrefix || StartsWith(path, std::string(ConsolePrefix) + "/");
}

// A secret of 16 characters starting with "abc" becomes "abc… (16 characters)". Below 12
// characters none are shown, as three would be a large part of the whole.
std::string DevConsole::MaskSecret(const std::string& secret) {
  const std::size_t shown = secret.size() >= 12 ? 3 : 0;
  return fmt::format("{0}\u2026 ({1} characters)", secret.substr(0, shown), secret.size());
}

// Returns the reason for refusing, or an empty text to let the request pass. The host rule covers
// GET as well and applies when the server itself is bound to a loopback name; the two rules after
// it concern changes only.
std::string DevConsole::RefusalOf(const DevRequest& request) const {
  if (IsLoopbackName(HostName(_setup.bind)) && !IsLoopbackName(HostName(request.host))) {
    return fmt::format("the console answers only requests for a loopback host, not '{0}'", request.host);
  }
  if (request.method == "GET") return {};
  // Compared as a prefix so that "application/json; charset=utf-8" passes too.
  if (!StartsWith(request.contentType, "application/json")) return "changes must be sent as application/json";
  if (!request.origin.empty() && request.origin != "http://" + request.host) {
    return fmt::format("changes from the page of another origin ({0}) are refused", request.origin);
  }
  return {};
}

HttpReply DevConsole::Route(const DevRequest& request) {
  if (std::string refusal = RefusalOf(request); !refusal.empty()) {
    synclog::Warning("console: refused " + request.method + " " + request.path + ": " + refusal);
    return Refused(403, refusal);
  }
  if (StartsWith(request.path, ApiPrefix)) return Api(request, request.path.substr(ApiPrefix.size()));
  if (request.method != "GET") return Refused(405, "only GET is accepted here");
  // "/console" and "/console/" both leave an empty name and get index.html; "/console/app.js" asks
  // for "app.js".
  std::string name =
      request.path.size() > ConsolePrefix.size() + 1 ? request.path.substr(ConsolePrefix.size() + 1) : "";
  if (auto reply = _files.Serve(name.empty() ? "index.html" : name)) return *reply;
  return Refused(404, "no such console page");
}

HttpReply DevConsole::Answer(const DevRequest& request) {
  if (Handles(request.path)) return Route(request);
  // The steady clock does not jump when the system time is set. Recording comes after routing
  // because it needs the reply, and the time it takes is not part of the measured latency.
  auto started = std::chrono::steady_clock::now();
  HttpReply reply = _setup.router.Route(request.method, request.path, request.body);
  _requests.Record(request, reply,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  return reply;
}

HttpReply DevConsole::Api(const DevRequest& request, const std::string& route) {
  const bool get = request.method == "GET";
  if (get && route == "overview") return Overview();
  if (get && route == "players") return JsonReply(200, _queries.Players());
  if (get && route == "charts") return JsonReply(200, _queries.Charts());
  if (get && route == "settings") return Settings();
  if (!get && route == "settings") return EditSetting(request.body);
  if (!get && route == "faults") return ApplyFault(request.body);
  if (get && StartsWith(route, "players/")) {
    const std::string id = route.substr(8);
    std::int64_t playerId = 0;
    // The whole rest of the path must be one number: "12x" stops at the x and gets a 400, as does
    // a number too large for 64 bits. A well-formed id that matches no player gets a 404.
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), playerId);
    if (id.empty() || error != std::errc() || end != id.data() + id.size()) {
      return Refused(400, "'" + id + "' is not a player id");
    }
    if (auto player = _queries.Player(playerId)) return JsonReply(200, *player);
    return Refused(404, "no player " + id);
  }
  return Refused(404, "no such console API: " + request.method + " " + route);
}

HttpReply DevConsole::Overview() const {
  return JsonReply(200, Json{{"gameId", _setup.config.gameId},
                             {"secretKey", MaskSecret(_setup.config.secretKey)},
                             {"database", _setup.databasePath},
                             {"bind", _setup.bind},
                             {"endpoints", GmBackend::Endpoints()},
                             {"faultOps", FaultPlan::Ops()}});
}

HttpReply DevConsole::Settings() const {
  // Both lists and the single fields below come from this one snapshot. Optional values that are
  // not set are sent as null.
  const DevSettings settings = _setup.settings.Snapshot();
  return JsonReply(200, Json{{"remote", SettingRows(settings.remoteSettings)},
                             {"game", SettingRows(settings.gameSettings)},
                             {"minClientVersion", settings.gameSettings.value("minClientVersion", Json())},
                             {"abTestId", settings.abTestId ? Json(*settings.abTestId) : Json()},
                             {"abTestGroup", settings.abTestGroup ? Json(*settings.abTestGroup) : Json()}});
}

HttpReply DevConsole::EditSetting(const std::string& body) {
  std::string error;
  auto json = JsonBody(body, error);
  auto edit = json ? SettingEdit::FromJson(*json, error) : std::nullopt;
  if (edit) error = edit->ApplyTo(_setup.settings);
  // One error text serves all three steps: parsing the body, building the edit and applying it.
  // The use of *edit below relies on FromJson filling in the error whenever it returns no edit.
  if (!error.empty()) return Refused(400, error);
  // Live already; a failure to keep it is logged by the database and only costs it at a restart.
  _edits.Save(*edit);
  const char* section = edit->section == SettingsSection::Remote ? "remoteSettings" : "gameSettings";
  synclog::Info(fmt::format("console: {0}.{1} set to the {2} {3}", section, edit->key, edit->type, edit->value));
  return JsonReply(200, Json{{"ok", true}, {"note", "takes effect at the game's next initialize"}});
}

// The fault form of /_control, so the page and the tests switch exactly the same faults.
HttpReply DevConsole::ApplyFault(const std::string& body) {
  std::string error;
  auto json = JsonBody(body, error);
  if (!json) return Refused(400, error);
  engine::net::HttpForm form;
  for (const char* name : {"op", "endpoint", "value"}) {
    // A field that is absent or not a string is left out of the form, whereas count and ms are
    // always sent, as 0 if absent.
    auto found = json->find(name);
    if (found != json->end() && found->is_string()) form.Add(name, found->get<std::string>());
  }
  form.Add("count", NumberText(*json, "count"));
  form.Add("ms", NumberText(*json, "ms"));
  // Calls the router directly, not through Answer, and passes its status on to the page unchanged.
  HttpReply reply = _setup.router.Route("POST", "/_control", form.Encode());
  reply.contentType = "application/json; charset=utf-8";
  return reply;
}

}  // namespace gmdev
