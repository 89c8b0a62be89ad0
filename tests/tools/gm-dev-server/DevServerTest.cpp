/*
 * Runs the real development server as a child process and checks its HTTP behaviour from outside:
 * registration, refusals, stored forms, injected faults, held requests, large bodies, statistics,
 * shutdown and flag errors. Tests build forms in layers, post them through one client that moves
 * forward only when pumped, and compare the HTTP status and the "ServerReturnCode" of the JSON
 * answer. Besides the tracker endpoints they use "/_control" to switch faults and "/_stats" to see
 * what the server received. Requests that are meant to hang are started without waiting, and the
 * statistics then tell when they have reached the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "tests/support/DevServerProcess.h"

using engine::net::HttpClient;
using engine::net::HttpForm;
using engine::net::HttpRequest;
using testing_support::DevServerProcess;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The servers in these tests start without a config of their own, except in one flag test, so both
// values must match what the server loads by default. With other values initialize answers code 2
// and Register fails.
constexpr const char* GameId = "1001";  // assets/backend/gm-config.json
constexpr const char* SecretKey = "dev-secret-change-me";

using Fields = std::vector<std::pair<std::string, std::string>>;

// The three fields come first and in this order, which the field order check in the statistics
// test relies on. The defaults are the accepted credentials; tests of refusals pass others.
HttpForm Common(const std::string& gameId = GameId, const std::string& secretKey = SecretKey) {
  HttpForm form;
  form.Add("clientApiVersion", "1.2");
  form.Add("secretKey", secretKey);
  form.Add("gameId", gameId);
  return form;
}

// Takes the form by value, so a shared base form is not changed, and appends the fields in the
// order given.
HttpForm With(HttpForm form, const Fields& fields) {
  for (auto& [name, value] : fields) form.Add(name, value);
  return form;
}

// An empty advertiserId leaves the field out altogether instead of sending it empty, so a test can
// tell a missing field from a blank one. When present it is the last field.
HttpForm InitializeForm(const std::string& deviceId, const std::string& advertiserId = "") {
  HttpForm form = With(Common(), {{"platform", "2"},
                                  {"environment", "3"},
                                  {"deviceId", deviceId},
                                  {"userAge", "0"},
                                  {"lang", "English"},
                                  {"deviceModel", "Test PC"},
                                  {"deviceOs", "Linux"},
                                  {"clientVersion", "0.1"}});
  if (!advertiserId.empty()) form.Add("advertiserId", advertiserId);
  return form;
}

// Keeps the raw text beside the parsed JSON, so a failed check can print a body that did not
// parse.
struct Answer {
  long status = 0;
  std::string text;
  Json json;  // discarded when the body is not JSON
};

// GoogleTest builds a new fixture for each test, so requests left unfinished by one test are not
// in the next one's client. The stderr log switch lives outside the fixture, which is why TearDown
// has to turn it back on for later tests.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetStderrEnabled(false); }
  void TearDown() override { engine::log::SetStderrEnabled(true); }

  // Sends without waiting. The request moves forward when the client is updated, so the caller has
  // to pump it, directly or through another Post.
  std::shared_ptr<HttpRequest> Start(const DevServerProcess& server, const std::string& path, HttpForm form,
                                     std::size_t maxBodyBytes = HttpRequest::DefaultMaxBodyBytes) {
    auto request = HttpRequest::Post(server.Url(path), std::move(form));
    request->SetTimeoutSeconds(10);
    request->SetMaxBodyBytes(maxBodyBytes);
    client.Send(request);
    return request;
  }

  // Pumps the client until the request is done, or until the condition holds when one is given.
  void Pump(const HttpRequest& request, const std::function<bool()>& until = {}) {
    // The 12 s limit is longer than the request's own 10 s timeout, so a request that gets no
    // answer can end with its own error before the loop gives up. Running out of time is not
    // reported here; callers check the result themselves.
    auto end = std::chrono::steady_clock::now() + 12s;
    // A given condition replaces the check for completion. It may call Stats, which pumps the same
    // client in a nested loop, and that also moves the waiting request forward.
    while (!(until ? until() : request.IsDone()) && std::chrono::steady_clock::now() < end) {
      client.Update();
      std::this_thread::sleep_for(1ms);
    }
  }

  // An HTTP error status still counts as a working transport here, so tests can expect 400 or 500.
  // The parse is told not to throw: a body that is not JSON gives a discarded value, which the
  // fault test looks for.
  Answer Post(const DevServerProcess& server, const std::string& path, HttpForm form,
              std::size_t maxBodyBytes = HttpRequest::DefaultMaxBodyBytes) {
    auto request = Start(server, path, std::move(form), maxBodyBytes);
    Pump(*request);
    EXPECT_TRUE(request->IsTransportOk()) << path << ": " << request->Error();
    return {request->StatusCode(), request->Text(), Json::parse(request->Text(), nullptr, false)};
  }

  // Makes a full request to the statistics on each call, so the count is the server's own view.
  // The entry is copied because the parsed statistics are a temporary; indexing a missing endpoint
  // gives null, which is read as 0.
  int Held(const DevServerProcess& server, const std::string& endpoint) {
    // Until the server has seen a request of the endpoint, the stats have no entry for it.
    const Json entry = Stats(server)["endpoints"][endpoint];
    return entry.is_object() ? entry.value("held", 0) : 0;
  }

  // A missing return code reads as -99 and so fails the comparison with 0. A missing player id
  // gives 0 instead of an exception.
  std::int64_t Register(const DevServerProcess& server, const std::string& deviceId) {
    Answer answer = Post(server, "/tracker/initialize", InitializeForm(deviceId));
    EXPECT_EQ(answer.json.value("ServerReturnCode", -99), 0) << answer.text;
    return answer.json.value("playerId", std::int64_t{0});
  }

  Answer Control(const DevServerProcess& server, const Fields& fields) {
    return Post(server, "/_control", With({}, fields));
  }

  // The stats echo whole forms, which may be larger than a backend answer may be.
  Json Stats(const DevServerProcess& server) { return Post(server, "/_stats", {}, 16 * 1024 * 1024).json; }

  // Shared by the requests of a test: pumping for one of them also moves the others on.
  HttpClient client;
};

}  // namespace

// Two server runs share one database file. The first must have stopped before the second opens it,
// which the inner scopes and the explicit Stop ensure, so an equal id in the second run can only
// have come from the file.
TEST_F(DevServerTest, RegistrationGivesEachDeviceAStablePlayerIdAndTheSettings) {
  // A directory of this run's own: other checkouts run this test at the same time.
  char pattern[] = "/tmp/gm-dev-server-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string db = std::string(pattern) + "/gm.sqlite";
  std::int64_t first = 0;
  {
    DevServerProcess server({"--db", db});
    ASSERT_TRUE(server.IsListening()) << server.Output();
    Answer answer = Post(server, "/tracker/initialize", InitializeForm("device-a"));
    ASSERT_EQ(answer.status, 200);
    ASSERT_FALSE(answer.json.is_discarded()) << answer.text;
    EXPECT_EQ(answer.json["ServerReturnCode"], 0);
    first = answer.json["playerId"].get<std::int64_t>();
    // The limit is 4294967296. An id such as 5000000001 lies above it and would become 705032705
    // if cut to 32 bits.
    EXPECT_GT(first, std::int64_t{1} << 32) << "ids beyond 32 bits catch clients that truncate them";
    // Both settings travel as JSON text inside the answer.
    Json gameSettings = Json::parse(answer.json["gameSettings"].get<std::string>());
    EXPECT_EQ(gameSettings["trackProgress"], true);
    EXPECT_FALSE(gameSettings.contains("PersistentProgressEnabled"));
    Json settings = Json::parse(answer.json["settings"].get<std::string>());
    EXPECT_EQ(settings["idfaAuthorizationInterval"], 3);
    EXPECT_EQ(settings["idfaAuthorizationDesc"], "97% of users want to see tailored ads.");
    auto nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Both sides are milliseconds since the epoch, with a tolerance of one minute. A time given in
    // seconds would be far outside it.
    EXPECT_NEAR(static_cast<double>(answer.json["serverTime"].get<std::int64_t>()), static_cast<double>(nowMs),
                60000.0);

    EXPECT_EQ(Register(server, "device-a"), first);
    EXPECT_NE(Register(server, "device-b"), first);
    EXPECT_EQ(server.Stop(), 0);
  }
  {
    DevServerProcess restarted({"--db", db});
    ASSERT_TRUE(restarted.IsListening());
    EXPECT_EQ(Register(restarted, "device-a"), first) << "the id survives a restart on the same database";
  }
  std::filesystem::remove_all(pattern);
}

// Wrong credentials and unknown players are answered with status 200 and a code of 2 or 3, while
// requests that cannot be understood get 400, or 404 for an unknown endpoint, with code 1. A
// client therefore has to read the code even when the status is 200.
TEST_F(DevServerTest, RefusesAWrongGameIdOrSecretKeyAndMalformedRequests) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  struct Case {
    const char* label;
    HttpForm form;
    long status;
    int code;
  };
  // Built by hand because Common adds a secret key to whatever it returns.
  HttpForm noKey;
  noKey.Add("clientApiVersion", "1.2");
  noKey.Add("gameId", GameId);
  const std::vector<Case> cases = {
      {"wrong secret key", With(Common(GameId, "guessed-secret"), {{"deviceId", "d"}}), 200, 2},
      {"wrong game id", With(Common("1002"), {{"deviceId", "d"}}), 200, 2},
      {"game id not a number", Common("boxwind"), 400, 1},
      {"secret key missing", noKey, 400, 1},
      {"initialize field missing", Common(), 400, 1},
  };
  for (const Case& c : cases) {
    Answer answer = Post(server, "/tracker/initialize", c.form);
    EXPECT_EQ(answer.status, c.status) << c.label;
    EXPECT_EQ(answer.json.value("ServerReturnCode", -99), c.code) << c.label << ": " << answer.text;
    EXPECT_FALSE(answer.json.contains("playerId")) << c.label;
  }
  // A registered player is needed for the payload cases below: with an unknown id, code 3 could
  // hide whether the payload itself was refused.
  std::int64_t player = Register(server, "device-m");
  struct Raw {
    const char* label;
    const char* path;
    HttpForm form;
    long status;
    int code;
  };
  std::string id = std::to_string(player);
  // "12abc" must be refused as a whole; a parser that stopped at the first letter would look up
  // player 12 and answer code 3. The progress object is valid JSON, so that case tests the demand
  // for an array and not the parsing.
  const std::vector<Raw> raws = {
      {"unknown player", "/tracker/updatePlayerPushAttributes",
       With(Common(), {{"playerId", "77"}, {"pushToken", "t"}}), 200, 3},
      {"player id not a number", "/tracker/updatePlayerPushAttributes",
       With(Common(), {{"playerId", "12abc"}, {"pushToken", "t"}}), 400, 1},
      {"session data not JSON", "/tracker/updateSessionData", With(Common(), {{"playerId", id}, {"sessionData", "{"}}),
       400, 1},
      {"progress not an array", "/tracker/updatePlayerProgress",
       With(Common(), {{"playerId", id}, {"progress", "{\"a\":1}"}}), 400, 1},
      {"conversion data not JSON", "/tracker/updatePlayerAppsFlyerAttributes",
       With(Common(), {{"playerId", id}, {"conversionData", "nope"}}), 400, 1},
      {"unknown endpoint", "/tracker/deletePlayer", Common(), 404, 1},
  };
  for (const Raw& c : raws) {
    Answer answer = Post(server, c.path, c.form);
    EXPECT_EQ(answer.status, c.status) << c.label;
    EXPECT_EQ(answer.json.value("ServerReturnCode", -99), c.code) << c.label << ": " << answer.text;
  }
}

// First posts one valid form per listed endpoint and checks the envelope, then repeats three of
// them to check values that depend on what was stored or parsed.
TEST_F(DevServerTest, EveryEndpointStoresItsFormAndAnswersTheEnvelope) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  std::string id = std::to_string(Register(server, "device-e"));
  struct Case {
    const char* endpoint;
    Fields fields;
    std::vector<std::string> expectedKeys;  // keys of the answer besides "ServerReturnCode"
  };
  // The order matters: the success case confirms the record that the session data case before it
  // stored, and the checks after the loop pick entries 1, 2 and 8 by index. A new case belongs at
  // the end, or those indexes must change too.
  const std::vector<Case> cases = {
      {"updateSession",
       {{"playerId", id},
        {"duration", "30"},
        {"rewardedWatched", "1"},
        {"interstitialWatched", "2"},
        {"bannerWatched", "3"},
        {"estBannerRevenue", "0"},
        {"estInterstitialRevenue", "0"},
        {"estRewardedRevenue", "1"}},
       {}},
      {"updateSessionData",
       {{"playerId", id}, {"sessionData", R"({"impressionDataList":[{"k":")" + id + R"(_100","d":30,"i":"{}"}]})"}},
       {"Keys"}},
      {"updateSessionDataSuccess", {{"keys", id + "_100"}}, {"confirmed"}},
      {"updatePlayerProgress",
       {{"playerId", id}, {"progress", R"([{"stepName":"L001","stepCount":1,"stepDuration":12,"status":1}])"}},
       {}},
      {"performance",
       {{"deviceModel", "Test PC"},
        {"deviceOs", "Linux"},
        {"qualitySetting", "7"},
        {"initialFps", "50"},
        {"finalFps", "58"}},
       {}},
      {"payment",
       {{"playerId", id}, {"isSubscription", "0"}, {"receipt", "r-1"}, {"price", "0.99"}, {"userInitiated", "1"}},
       {"paymentId"}},
      {"updatePlayerAbTestAttributes", {{"playerId", id}, {"abTestId", "4"}, {"abTestGroup", "2"}}, {}},
      {"updatePlayerAdvertiserId", {{"playerId", id}, {"advertiserId", "ad-1"}}, {}},
      {"updatePlayerAppsFlyerAttributes",
       {{"playerId", id}, {"conversionData", R"({"af_status":"Non-organic","media_source":"ads","campaign":"c1"})"}},
       {"refSource", "refCampaign"}},
      {"updatePlayerPushAttributes", {{"playerId", id}, {"pushToken", "push-1"}}, {}},
  };
  for (const Case& c : cases) {
    Answer answer = Post(server, std::string("/tracker/") + c.endpoint, With(Common(), c.fields));
    EXPECT_EQ(answer.status, 200) << c.endpoint;
    EXPECT_EQ(answer.json.value("ServerReturnCode", -99), 0) << c.endpoint << ": " << answer.text;
    for (const std::string& key : c.expectedKeys) EXPECT_TRUE(answer.json.contains(key)) << c.endpoint << " " << key;
  }
  // The loop has already stored and confirmed this record. Sending it again must still return its
  // key, so that a client which lost the first answer can go on, and confirming it again counts 1,
  // not 2.
  Answer session = Post(server, "/tracker/updateSessionData", With(Common(), cases[1].fields));
  EXPECT_EQ(session.json["Keys"], Json::array({id + "_100"}));
  Answer confirm = Post(server, "/tracker/updateSessionDataSuccess", With(Common(), cases[2].fields));
  EXPECT_EQ(confirm.json["confirmed"], 1) << "a re-sent record is stored once";
  // The source is taken from "media_source" and the campaign from "campaign" inside the conversion
  // data, which travels as JSON text in one form field.
  Answer attribution = Post(server, "/tracker/updatePlayerAppsFlyerAttributes", With(Common(), cases[8].fields));
  EXPECT_EQ(attribution.json["refSource"], "ads");
  EXPECT_EQ(attribution.json["refCampaign"], "c1");
}

TEST_F(DevServerTest, FaultsFromFlagsAndFromTheControlEndpoint) {
  DevServerProcess server({"--fail", "initialize:2", "--malformed", "payment:1"});
  ASSERT_TRUE(server.IsListening());
  // The flag "initialize:2" fails the first two requests; the third, below, is answered normally,
  // which shows that the count runs out.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Post(server, "/tracker/initialize", InitializeForm("d")).status, 500) << i;
  EXPECT_EQ(Post(server, "/tracker/initialize", InitializeForm("d")).status, 200);

  struct Step {
    const char* label;
    Fields control;
    long status;
    std::string code;  // "ServerReturnCode" as JSON text; empty when the body must not be JSON
  };
  // Count 1 means that the one initialize request after each control request uses the fault up, so
  // the steps do not disturb one another. The expected code is compared as JSON text, which keeps
  // the number 3 apart from the string "0" with its quotes.
  const std::vector<Step> steps = {
      {"fail once", {{"op", "fail"}, {"endpoint", "initialize"}, {"count", "1"}}, 500, "-1"},
      {"malformed once", {{"op", "malformed"}, {"endpoint", "initialize"}, {"count", "1"}}, 200, ""},
      {"echo once", {{"op", "echo"}, {"endpoint", "initialize"}, {"count", "1"}}, 400, ""},
      {"code 3", {{"op", "code"}, {"endpoint", "initialize"}, {"count", "1"}, {"value", "3"}}, 200, "3"},
      {"code as string",
       {{"op", "code"}, {"endpoint", "initialize"}, {"count", "1"}, {"value", "\"0\""}},
       200,
       "\"0\""},
      {"back to normal", {{"op", "reset"}}, 200, "0"},
  };
  for (const Step& step : steps) {
    Answer control = Control(server, step.control);
    ASSERT_EQ(control.status, 200) << step.label << ": " << control.text;
    Answer answer = Post(server, "/tracker/initialize", InitializeForm("d"));
    EXPECT_EQ(answer.status, step.status) << step.label;
    if (step.code.empty()) {
      EXPECT_TRUE(answer.json.is_discarded()) << step.label << ": " << answer.text;
    } else {
      // Stops here on a body that is not JSON, because indexing a discarded value in the next line
      // would throw.
      ASSERT_FALSE(answer.json.is_discarded()) << step.label;
      EXPECT_EQ(answer.json["ServerReturnCode"].dump(), step.code) << step.label;
    }
  }

  ASSERT_EQ(Control(server, {{"op", "delay"}, {"endpoint", "initialize"}, {"ms", "1"}}).status, 200);
  EXPECT_EQ(Post(server, "/tracker/initialize", InitializeForm("d")).status, 200) << "a delayed request is answered";
  Control(server, {{"op", "reset"}});

  // In order: an unknown operation, an unknown endpoint, a negative count and no operation at all.
  // The label printed on failure is the first field's value, so the last case shows as
  // "initialize".
  for (const Fields& bad : std::vector<Fields>{{{"op", "explode"}, {"endpoint", "initialize"}},
                                               {{"op", "fail"}, {"endpoint", "nowhere"}, {"count", "1"}},
                                               {{"op", "fail"}, {"endpoint", "initialize"}, {"count", "-1"}},
                                               {{"endpoint", "initialize"}}}) {
    EXPECT_EQ(Control(server, bad).status, 400) << bad.front().second;
  }
}

TEST_F(DevServerTest, HeldRequestsWaitUntilReleasedWhileOthersAreAnswered) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  ASSERT_EQ(Control(server, {{"op", "hold"}, {"endpoint", "initialize"}, {"count", "1"}}).status, 200);
  // Started and not posted, since Post would pump for a request that cannot finish before the
  // release.
  auto held = Start(server, "/tracker/initialize", InitializeForm("device-h"));
  // Waiting for the server's count makes sure that this request has taken the single hold. Without
  // it, the request posted next could arrive first and be held instead.
  Pump(*held, [&] { return Held(server, "initialize") == 1; });
  ASSERT_EQ(Held(server, "initialize"), 1);
  // Only the first request was held: the next one and other endpoints are answered meanwhile.
  EXPECT_EQ(Post(server, "/tracker/initialize", InitializeForm("device-h")).status, 200);
  // Gives the client one more chance to take in an answer, so the check that follows does not pass
  // merely because nothing was read.
  client.Update();
  EXPECT_FALSE(held->IsDone());
  ASSERT_EQ(Control(server, {{"op", "release"}, {"endpoint", "initialize"}}).status, 200);
  Pump(*held);
  EXPECT_EQ(held->StatusCode(), 200) << held->Error();
  EXPECT_EQ(Held(server, "initialize"), 0);

  // Count 0 holds every request until a reset lets them all go.
  ASSERT_EQ(Control(server, {{"op", "hold"}, {"endpoint", "updateSession"}, {"count", "0"}}).status, 200);
  std::vector<std::shared_ptr<HttpRequest>> all;
  // These forms hold just the common fields, so the checks after the reset ask whether an answer
  // arrived and not what it says.
  for (int i = 0; i < 2; ++i) all.push_back(Start(server, "/tracker/updateSession", Common()));
  // With a condition given, the request passed in is not looked at; the updates move both requests
  // on until the server holds two.
  Pump(*all[0], [&] { return Held(server, "updateSession") == 2; });
  ASSERT_EQ(Held(server, "updateSession"), 2);
  Control(server, {{"op", "reset"}});
  for (const auto& request : all) {
    Pump(*request);
    EXPECT_TRUE(request->IsTransportOk()) << request->Error();
  }
  EXPECT_EQ(Control(server, {{"op", "release"}, {"endpoint", "nowhere"}}).status, 400);
}

TEST_F(DevServerTest, AcceptsFormBodiesFarAbove8KiB) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  std::string id = std::to_string(Register(server, "device-big"));
  Json steps = Json::array();
  // Grows the array until its text reaches 65536 bytes, a little over a thousand steps. The text
  // is built anew on each pass to measure it.
  for (int level = 1; steps.dump().size() < 64 * 1024; ++level) {
    steps.push_back({{"stepName", "L" + std::to_string(level)}, {"stepCount", 1}, {"stepDuration", 30}, {"status", 1}});
  }
  Answer progress =
      Post(server, "/tracker/updatePlayerProgress", With(Common(), {{"playerId", id}, {"progress", steps.dump()}}));
  EXPECT_EQ(progress.status, 200);
  EXPECT_EQ(progress.json.value("ServerReturnCode", -99), 0) << progress.text;

  // 2 MiB of a letter that needs no JSON escaping, so the text sent is just slightly longer than
  // this.
  std::string impressions(2 * 1024 * 1024, 'i');
  Json data = {{"impressionDataList", Json::array({{{"k", id + "_1"}, {"d", 5}, {"i", impressions}}})}};
  Answer session =
      Post(server, "/tracker/updateSessionData", With(Common(), {{"playerId", id}, {"sessionData", data.dump()}}));
  EXPECT_EQ(session.status, 200);
  EXPECT_EQ(session.json["Keys"], Json::array({id + "_1"}));
  // Compares the length of the field the server echoes with the length sent, which shows that
  // nothing was cut off on the way in. The echo exceeds 2 MiB, so this depends on the larger body
  // limit in Stats.
  EXPECT_EQ(Stats(server)["endpoints"]["updateSessionData"]["lastForm"]["sessionData"].get<std::string>().size(),
            data.dump().size());
}

TEST_F(DevServerTest, StatsShowWhatTheClientSentWithTheSecretMasked) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  Post(server, "/tracker/initialize", InitializeForm("device-s", "ad-42"));
  Json withId = Stats(server)["endpoints"]["initialize"];
  EXPECT_EQ(withId["lastForm"]["advertiserId"], "ad-42");
  // The second request leaves the advertiser id out. Its absence afterwards shows that the last
  // form is replaced and not merged with the one before.
  Post(server, "/tracker/initialize", InitializeForm("device-s"));
  Json stats = Stats(server);
  Json initialize = stats["endpoints"]["initialize"];
  EXPECT_EQ(initialize["count"], 2);
  EXPECT_FALSE(initialize["lastForm"].contains("advertiserId"));
  EXPECT_EQ(initialize["lastForm"]["secretKey"], "***");
  // This is the order in which Common and then InitializeForm add their fields; changing either
  // helper means changing this list.
  EXPECT_EQ(initialize["lastFieldOrder"],
            Json::array({"clientApiVersion", "secretKey", "gameId", "platform", "environment", "deviceId", "userAge",
                         "lang", "deviceModel", "deviceOs", "clientVersion"}));
  EXPECT_EQ(stats.dump().find(SecretKey), std::string::npos);
  Control(server, {{"op", "resetStats"}});
  // The total is 0 although a control request and this statistics request have been sent, so
  // neither is counted in it at this point.
  EXPECT_EQ(Stats(server)["total"], 0);
}

TEST_F(DevServerTest, StopsCleanlyOnSigtermWithoutEverLoggingASecret) {
  DevServerProcess server;
  ASSERT_TRUE(server.IsListening());
  Register(server, "device-t");
  // Sends a wrong key as well, because a refused value must stay out of the log just like the
  // accepted one.
  Post(server, "/tracker/initialize", With(Common(GameId, "guessed-secret"), {{"deviceId", "x"}}));
  // Requests stuck in a hold or a long delay must not hold up the shutdown.
  Control(server, {{"op", "hold"}, {"endpoint", "initialize"}, {"count", "1"}});
  // 600000 ms is ten minutes, far beyond the 12 s that Pump allows, so the delayed request is
  // still waiting when the server is stopped.
  Control(server, {{"op", "delay"}, {"endpoint", "updateSession"}, {"ms", "600000"}});
  auto held = Start(server, "/tracker/initialize", InitializeForm("device-t"));
  Pump(*held, [&] { return Held(server, "initialize") == 1; });
  auto delayed = Start(server, "/tracker/updateSession", Common());
  // An endpoint appears in the statistics once a request for it has been seen, and this happens
  // before the delay is over. SIGTERM thus meets one held and one delayed request inside the
  // server.
  Pump(*delayed, [&] { return Stats(server)["endpoints"].contains("updateSession"); });
  EXPECT_EQ(server.Stop(), 0) << "a clean exit, not a kill after the wait";
  // Read after Stop, so the log includes what the server wrote while shutting down.
  std::string log = server.Output();
  EXPECT_NE(log.find("stopping"), std::string::npos) << log;
  EXPECT_EQ(log.find(SecretKey), std::string::npos) << log;
  EXPECT_EQ(log.find("guessed-secret"), std::string::npos) << log;
}

// Covers an unknown flag, a missing value, a port above 65535, trailing letters, a missing count,
// an unknown endpoint, a negative delay and a code without its value.
TEST_F(DevServerTest, BadFlagsPrintUsageAndExitWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"--port"},
      {"--port", "70000"},
      {"--port", "8x"},
      {"--fail", "initialize"},
      {"--fail", "nowhere:1"},
      {"--delay", "initialize:-5"},
      {"--code", "initialize:1"},
  };
  for (const auto& args : cases) {
    std::string output;
    EXPECT_EQ(DevServerProcess::RunToExit(args, output), 2) << args[0];
    EXPECT_NE(output.find("usage: gm-dev-server"), std::string::npos) << args[0];
  }
  std::string output;
  // These flags are well formed and the failure comes from reading the file, so the exit code is 1
  // and not the 2 of a usage error.
  EXPECT_EQ(DevServerProcess::RunToExit({"--port", "0", "--config", "/nonexistent/gm-config.json"}, output), 1);
  EXPECT_NE(output.find("cannot read config file"), std::string::npos) << output;
}
