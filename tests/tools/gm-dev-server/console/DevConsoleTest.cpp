// The console's API over a real backend in this process: what games report shows up, edits reach
// the next initialize, faults switch, and requests from elsewhere are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/HttpForm.h"
#include "tools/gm-dev-server/GmBackend.h"
#include "tools/gm-dev-server/console/DevConsole.h"

namespace gmdev {
namespace {

using engine::net::HttpForm;
using Json = nlohmann::json;

constexpr const char* Host = "127.0.0.1:8787";
// Both the backend's key and the one each form sends. NeverShowsTheSecretKeyInFull expects its
// length, 20 characters, so a change of length breaks that test.
constexpr const char* Secret = "dev-secret-change-me";

// The fields the test's tracker calls share. The key and game id match Backend::config; callers
// add their endpoint's own fields to the copy they get.
HttpForm Common() {
  HttpForm form;
  form.Add("clientApiVersion", "1.2");
  form.Add("secretKey", Secret);
  form.Add("gameId", "1001");
  return form;
}

HttpForm InitializeForm(const std::string& deviceId) {
  HttpForm form = Common();
  // The first element names std::pair so that the list has a type; the bare braces after it
  // convert to it. The values are plain C strings, so deviceId goes in through c_str(), which
  // stays valid because the parameter outlives the loop.
  for (auto [name, value] : {std::pair{"platform", "2"},
                             {"environment", "3"},
                             {"deviceId", deviceId.c_str()},
                             {"userAge", "0"},
                             {"lang", "English"},
                             {"deviceModel", "Pixel"},
                             {"deviceOs", "Android 14"},
                             {"clientVersion", "0.3"}}) {
    form.Add(name, value);
  }
  return form;
}

// The backend and its console as gm-dev-server wires them, on a database of the test's own.
struct Backend {
  // Members are built in the order they are declared below, so config, store and settings exist
  // before the backend takes them, and the backend before the router. The database is opened
  // before the console, and an empty string from either Open means success.
  explicit Backend(const std::string& db) : settings(Settings()), backend(config, settings, store), router(backend) {
    EXPECT_EQ(store.Open(db), "");
    console = std::make_unique<DevConsole>(DevConsoleSetup{store, settings, router, config, db, "127.0.0.1", ""});
    EXPECT_EQ(console->Open(), "");
  }

  // The values each Backend starts from. The edit tests change 3 and 0.0, and the restart test
  // relies on 3 coming back when nothing was saved for that key.
  static DevSettings Settings() {
    DevSettings settings;
    settings.remoteSettings = {{"idfaAuthorizationInterval", 3}};
    settings.gameSettings = {{"minClientVersion", 0.0}, {"trackProgress", true}};
    return settings;
  }

  struct Answer {
    unsigned status = 0;
    Json json;
  };

  // DevRequest is filled by position: method, path, body, host, origin, content type. A body that
  // is not JSON parses to a discarded value instead of throwing, so the caller can still check the
  // status.
  Answer Get(const std::string& path) {
    HttpReply reply = console->Answer({"GET", path, "", Host, "", ""});
    return {reply.status, Json::parse(reply.body, nullptr, false)};
  }

  // Sends what the console's own page would: a matching origin and a JSON content type. The
  // refusal test below shows that a foreign origin or a form content type gets 403.
  Answer Post(const std::string& path, const Json& body) {
    HttpReply reply =
        console->Answer({"POST", path, body.dump(), Host, std::string("http://") + Host, "application/json"});
    return {reply.status, Json::parse(reply.body, nullptr, false)};
  }

  // Game calls enter through the same Answer as the console's, told apart by the /tracker/ path.
  // The HTTP status is dropped; callers look at ServerReturnCode or the other fields of the body.
  Json Tracker(const std::string& endpoint, const HttpForm& form) {
    return Json::parse(console->Answer({"POST", "/tracker/" + endpoint, form.Encode(), Host, "", ""}).body, nullptr,
                       false);
  }

  // When the answer holds no playerId, get throws on the null value and the test fails here rather
  // than going on with a made-up id.
  std::int64_t Register(const std::string& deviceId) {
    return Tracker("initialize", InitializeForm(deviceId))["playerId"].get<std::int64_t>();
  }

  // Keep this order: each member is built from ones above it, and the console, which was handed
  // several of them, is destroyed first.
  GmDevConfig config{1001, Secret, ""};
  GmStore store;
  LiveSettings settings;
  GmBackend backend;
  DevRouter router;
  std::unique_ptr<DevConsole> console;
};

class DevConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetStderrEnabled(false); }
  // The switch is global to the process, so it is turned back on for whatever test runs next.
  void TearDown() override { engine::log::SetStderrEnabled(true); }
};

TEST_F(DevConsoleTest, ShowsPlayersWithWhatTheirGamesReported) {
  // A file database exercises the console's own reading connection beside the store's writer.
  const std::string db = ::testing::TempDir() + "gm-dev-console-test.sqlite";
  // A file left by an interrupted run would bring its players along and break the count of one
  // below.
  std::remove(db.c_str());
  {
    // The inner scope ends the server, and with it its use of the file, before the file is
    // removed.
    Backend server(db);
    const std::int64_t id = server.Register("device-a");
    HttpForm session = Common();
    session.Add("playerId", std::to_string(id));
    // The impression list is JSON inside a JSON string, hence the escaped quotes. The checks below
    // find d as the duration 42, n as the ad network "net" and c as the watch count 2; the entry's
    // key starts with the player's id.
    session.Add(
        "sessionData",
        R"({"impressionDataList":[{"k":")" + std::to_string(id) +
            R"(_100","d":42,"i":"{\"impressionDataList\":[{\"g\":\"g\",\"n\":\"net\",\"f\":\"Banner\",\"c\":2,\"r\":0.5}]}"}]})");
    server.Tracker("updateSessionData", session);
    HttpForm progress = Common();
    progress.Add("playerId", std::to_string(id));
    progress.Add("progress", R"([{"stepName":"L001","stepCount":1,"stepDuration":30,"status":1},)"
                             R"({"stepName":"L002","stepCount":2,"stepDuration":50,"status":0}])");
    server.Tracker("updatePlayerProgress", progress);
    // Nobody registered as player 17. The request must add no player and must not show among
    // device-a's requests, yet the chart still counts it.
    HttpForm stranger = Common();
    stranger.Add("playerId", "17");
    stranger.Add("progress", "[]");
    server.Tracker("updatePlayerProgress", stranger);

    auto players = server.Get("/console/api/players");
    ASSERT_EQ(players.status, 200);
    // Stops here on a wrong count, since the checks below index the first element.
    ASSERT_EQ(players.json.size(), 1u) << players.json.dump();
    EXPECT_EQ(players.json[0]["playerId"], id);
    EXPECT_EQ(players.json[0]["deviceId"], "device-a");
    EXPECT_EQ(players.json[0]["platform"], "2");
    EXPECT_EQ(players.json[0]["clientVersion"], "0.3");
    // L002 was reported with status 0, and the level still reads 2: a level need not be passed to
    // count as reached.
    EXPECT_EQ(players.json[0]["levelReached"], 2) << "level 1 passed, level 2 failed twice";
    EXPECT_EQ(players.json[0]["sessions"], 1);

    auto player = server.Get("/console/api/players/" + std::to_string(id));
    ASSERT_EQ(player.status, 200);
    EXPECT_EQ(player.json["sessions"][0]["duration"], 42);
    ASSERT_EQ(player.json["progress"].size(), 2u);
    EXPECT_EQ(player.json["progress"][0]["stepName"], "L001") << "steps in the order they came";
    EXPECT_EQ(player.json["impressions"][0]["adNetwork"], "net");
    EXPECT_EQ(player.json["impressions"][0]["watchCount"], 2);
    // Newest first: progress, session data, registration; the stranger's refused request is not theirs.
    ASSERT_EQ(player.json["requests"].size(), 3u) << player.json["requests"].dump();
    // Only the ends of the list are checked; with three entries, the session data is the one
    // between.
    EXPECT_EQ(player.json["requests"][0]["endpoint"], "updatePlayerProgress");
    EXPECT_EQ(player.json["requests"][2]["endpoint"], "initialize");
    EXPECT_EQ(player.json["requests"][2]["returnCode"], "0");
    EXPECT_EQ(player.json["requests"][2]["httpStatus"], 200);

    auto charts = server.Get("/console/api/charts");
    // Two requests: device-a's own and the refused one for player 17.
    EXPECT_EQ(charts.json["requests"]["series"]["updatePlayerProgress"][0], 2);
    EXPECT_EQ(charts.json["sessionLengths"]["counts"][2], 1) << "42 s falls in 30-59 s";
  }
  std::remove(db.c_str());
}

TEST_F(DevConsoleTest, AnEditReachesTheNextInitializeAndABadOneIsRefused) {
  // An in-memory SQLite database starts empty and vanishes with the server, so there is no file to
  // remove.
  Backend server(":memory:");
  // The value travels as text even for a number; type says how to read it.
  auto ok = server.Post("/console/api/settings",
                        {{"section", "remote"}, {"key", "idfaAuthorizationInterval"}, {"type", "int"}, {"value", "9"}});
  EXPECT_EQ(ok.status, 200) << ok.json.dump();
  auto game = server.Post("/console/api/settings",
                          {{"section", "game"}, {"key", "minClientVersion"}, {"type", "float"}, {"value", "2.5"}});
  EXPECT_EQ(game.status, 200) << game.json.dump();
  // Aims at the key just set to 9, so finding 9 below also proves that the refused edit changed
  // nothing.
  auto bad =
      server.Post("/console/api/settings",
                  {{"section", "remote"}, {"key", "idfaAuthorizationInterval"}, {"type", "int"}, {"value", "nine"}});
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.json["ok"], false);
  EXPECT_NE(bad.json["error"].get<std::string>().find("'nine' is not a whole number"), std::string::npos)
      << bad.json.dump();

  Json answer = server.Tracker("initialize", InitializeForm("device-b"));
  // Both settings fields are strings that hold JSON, so each needs a second parse.
  EXPECT_EQ(Json::parse(answer["settings"].get<std::string>())["idfaAuthorizationInterval"], 9);
  EXPECT_EQ(Json::parse(answer["gameSettings"].get<std::string>())["minClientVersion"], 2.5);
  auto listed = server.Get("/console/api/settings");
  // Game settings are listed as plain fields, remote ones as entries with key, type and value.
  // Only one remote setting exists here, so it is entry 0.
  EXPECT_EQ(listed.json["minClientVersion"], 2.5);
  EXPECT_EQ(listed.json["remote"][0], Json({{"key", "idfaAuthorizationInterval"}, {"type", "int"}, {"value", 9}}));
}

TEST_F(DevConsoleTest, KeepsSavedEditsForAServerRestartedOnTheSameDatabase) {
  const std::string db = ::testing::TempDir() + "gm-dev-console-edits.sqlite";
  std::remove(db.c_str());
  {
    // Three edits of one key: an array, then a string that replaces it, then a refused int. A
    // remote setting may change its type from one edit to the next.
    Backend server(db);
    server.Post("/console/api/settings",
                {{"section", "remote"}, {"key", "newKey"}, {"type", "array"}, {"value", "[1,2]"}});
    server.Post("/console/api/settings",
                {{"section", "remote"}, {"key", "newKey"}, {"type", "string"}, {"value", "x"}});
    server.Post("/console/api/settings", {{"section", "remote"}, {"key", "newKey"}, {"type", "int"}, {"value", "bad"}});
  }
  // This server starts again from Settings(), which has no newKey, so the "x" found below can only
  // come from the database.
  Backend restarted(db);
  Json answer = restarted.Tracker("initialize", InitializeForm("device-d"));
  Json settings = Json::parse(answer["settings"].get<std::string>());
  EXPECT_EQ(settings["newKey"], "x") << "the last saved edit, not the refused one: " << settings.dump();
  EXPECT_EQ(settings["idfaAuthorizationInterval"], 3) << "untouched settings still come from the file";
  std::remove(db.c_str());
}

TEST_F(DevConsoleTest, SwitchesFaultsAsTheControlEndpointDoes) {
  Backend server(":memory:");
  // A count of 1 covers a single request: the first initialize below uses the fault up and gets
  // -1, the second gets 0.
  auto applied = server.Post("/console/api/faults", {{"op", "fail"}, {"endpoint", "initialize"}, {"count", 1}});
  EXPECT_EQ(applied.status, 200) << applied.json.dump();
  EXPECT_EQ(server.Tracker("initialize", InitializeForm("device-c"))["ServerReturnCode"], -1);
  EXPECT_EQ(server.Tracker("initialize", InitializeForm("device-c"))["ServerReturnCode"], 0) << "only the next one";

  auto unknown = server.Post("/console/api/faults", {{"op", "fail"}, {"endpoint", "nowhere"}, {"count", 1}});
  EXPECT_EQ(unknown.status, 400);
  EXPECT_NE(unknown.json["error"].get<std::string>().find("unknown endpoint 'nowhere'"), std::string::npos);
}

TEST_F(DevConsoleTest, RefusesRequestsFromElsewhereAndUnknownPaths) {
  Backend server(":memory:");
  struct Case {
    DevRequest request;
    unsigned status;
  };
  // A valid edit, so that a 403 in the table can only come from the host, origin or content type.
  const std::string body = Json{{"section", "remote"}, {"key", "k"}, {"type", "int"}, {"value", "1"}}.dump();
  // A missing host is refused, but a missing origin passes when the content type is JSON. A
  // browser lets any site post a form-encoded body without asking first, so that type is refused
  // even with no origin. For players, abc is no number and gives 400, while 99 is well formed but
  // unknown and gives 404.
  const Case cases[] = {
      {{"GET", "/console/api/players", "", "localhost:8787", "", ""}, 200},
      {{"GET", "/console/api/players", "", "attacker.example:8787", "", ""}, 403},
      {{"GET", "/console", "", "", "", ""}, 403},
      {{"POST", "/console/api/settings", body, Host, "", "application/json"}, 200},
      {{"POST", "/console/api/settings", body, Host, "", "application/x-www-form-urlencoded"}, 403},
      {{"POST", "/console/api/settings", body, Host, "http://attacker.example", "application/json"}, 403},
      {{"POST", "/console/api/settings", "{not json", Host, "", "application/json"}, 400},
      {{"GET", "/console/api/players/abc", "", Host, "", ""}, 400},
      {{"GET", "/console/api/players/99", "", Host, "", ""}, 404},
      {{"GET", "/console/api/nothing", "", Host, "", ""}, 404},
      {{"GET", "/console/../../etc/passwd", "", Host, "", ""}, 404},
      {{"GET", "/console/chart.js", "", Host, "", ""}, 200},
  };
  for (const Case& c : cases) {
    HttpReply reply = server.console->Answer(c.request);
    EXPECT_EQ(reply.status, c.status) << c.request.method << " " << c.request.path << " host " << c.request.host
                                      << " origin " << c.request.origin << ": " << reply.body.substr(0, 200);
  }
  HttpReply page = server.console->Answer({"GET", "/console", "", Host, "", ""});
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
}

TEST_F(DevConsoleTest, NeverShowsTheSecretKeyInFull) {
  Backend server(":memory:");
  // Searches the raw body rather than one parsed field, so the key would be found wherever it
  // appeared.
  const std::string overview = server.console->Answer({"GET", "/console/api/overview", "", Host, "", ""}).body;
  EXPECT_EQ(overview.find(Secret), std::string::npos) << overview;
  EXPECT_NE(overview.find("20 characters"), std::string::npos) << overview;
  // Showing the first few letters of so short a key would give most of it away.
  EXPECT_EQ(DevConsole::MaskSecret("short").find("sho"), std::string::npos) << "a short key shows nothing";
}

}  // namespace
}  // namespace gmdev
