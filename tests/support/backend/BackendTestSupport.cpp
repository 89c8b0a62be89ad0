/*
 * Gives each test its own settings store and a runtime on a virtual clock, and restores the shared
 * state afterwards. Tests drive the client by stepping frames: `RunUntil` for answers that really
 * arrive, `RunForWhileHeld` for time-outs and retries while the server withholds its answer.
 * `Hold`, `Release` and `Stats` reach the server by a separate blocking client, so they neither
 * advance the virtual clock nor count in `InFlight`. A timing check therefore holds the endpoint,
 * lets the client send, awaits the held request and then steps time.
 */
#include "foundation/utils/ServiceContext.h"
#include "tests/support/backend/BackendTestSupport.h"

#include <cmath>
#include <thread>

#include "backend/core/TavGmBackendSettings.h"
#include "backend/core/TavGmConfig.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/InternetConnectionController.h"

namespace backend_test {

using TarvoGM::TavGm;

BackendTest::BackendTest() {
  // The previous store is kept and handed back in the destructor, so tests do not touch the
  // settings that were in place before.
  _previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
  TarvoLog::TavLog::SetIsDebugModeOn(true);
  TarvoUtils::ServiceContext::Reset();
  TarvoGM::TavGmConfig::SetAdvertisingIdSource(nullptr);
  engine::net::HttpClient::AttachToFrameLoop(runtime);
  TarvoUtils::InternetConnectionController::Initialize();
  TavGm::StatusChanged().Subscribe([this](TavGm::InitializationStatus status) {
    statusChanges.push_back({status, Now()});
  });
}

BackendTest::~BackendTest() {
  // The secret key travels only in the request form; no log line of any test may show it.
  for (const auto& [channel, line] : logs.lines)
    EXPECT_EQ(line.find(DevSecret), std::string::npos) << "secret key in a log line: " << line;
  TarvoUtils::ServiceContext::Reset();
  TarvoGM::TavGmConfig::SetAdvertisingIdSource(nullptr);
  TarvoUtils::InternetConnectionController::SetReachabilitySource(nullptr);
  TarvoLog::TavLog::SetIsDebugModeOn(false);
  engine::SetSettings(std::move(_previousSettings));
}

// The game id and secret stay those of the development server; only the address varies.
void BackendTest::UseTrackerUrl(const std::string& url) {
  TarvoGM::TavGmBackendSettings settings;
  settings.GameId = DevGameId;
  settings.SecretKey = DevSecret;
  settings.TrackerUrl = url;
  TarvoGM::TavGmBackendSettings::SetCurrent(std::move(settings));
}

bool BackendTest::RunUntil(const std::function<bool()>& condition, double virtualSecondsLimit) {
  const double end = Now() + virtualSecondsLimit;
  // Checked before the first step, so a condition that already holds costs no frame.
  while (!condition()) {
    if (Now() > end) return false;
    if (engine::net::HttpClient::Shared().InFlightCount() > 0) {
      const auto before = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // The frame lasts as long as the sleep really took, which may be more than 2 ms.
      runtime.Step(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    } else {
      // With nothing in flight, 10 virtual seconds pass in about 200 frames.
      runtime.Step(0.05);
    }
  }
  return true;
}

void BackendTest::Hold(const testing_support::DevServerProcess& server, const std::string& endpoint, int count) {
  Control(server, {{"op", "hold"}, {"endpoint", endpoint}, {"count", std::to_string(count)}});
}

void BackendTest::Release(const testing_support::DevServerProcess& server, const std::string& endpoint) {
  Control(server, {{"op", "release"}, {"endpoint", endpoint}});
}

bool BackendTest::AwaitHeld(const testing_support::DevServerProcess& server, const std::string& endpoint, int count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    const nlohmann::json stats = Stats(server);
    // Both keys are tested first: an unparsable answer has no members, and operator[] on a const
    // object requires the key to exist.
    if (stats.contains("endpoints") && stats["endpoints"].contains(endpoint) &&
        stats["endpoints"][endpoint].value("held", 0) >= count)
      return true;
    runtime.Step(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void BackendTest::RunForWhileHeld(double virtualSeconds) {
  constexpr double Frame = 0.01;
  // Rounded, because a quotient just below a whole number would lose a frame if truncated.
  const int frames = static_cast<int>(std::lround(virtualSeconds / Frame));
  for (int i = 0; i < frames; ++i) runtime.Step(Frame);
}

double BackendTest::Now() { return engine::Time::RealtimeSinceStartup(); }

std::size_t BackendTest::InFlight() { return engine::net::HttpClient::Shared().InFlightCount(); }

// For 10 s: 999 frames lead to 9.99 s, where it must still wait, and 2 more to 10.01 s.
// `AwaitHeld` adds nothing to this, as its frames have zero length.
void BackendTest::ExpectGivesUpAfter(const testing_support::DevServerProcess& server, const std::string& endpoint,
                                     double seconds, const std::function<bool()>& givenUp) {
  ASSERT_TRUE(AwaitHeld(server, endpoint)) << endpoint << " never reached the server";
  RunForWhileHeld(seconds - 0.01);
  EXPECT_FALSE(givenUp()) << endpoint << " gave up before " << seconds << " s";
  RunForWhileHeld(0.02);
  EXPECT_TRUE(givenUp()) << endpoint << " still waited " << seconds + 0.01 << " s after it was sent";
}

// For 2 s: 199 frames lead to 1.99 s with nothing sent, then 6 more to 2.05 s, when exactly one
// request must be under way.
void BackendTest::ExpectSentAgainAfter(double seconds) {
  ASSERT_EQ(InFlight(), 0u);
  RunForWhileHeld(seconds - 0.01);
  EXPECT_EQ(InFlight(), 0u) << "sent again before " << seconds << " s";
  RunForWhileHeld(0.06);
  EXPECT_EQ(InFlight(), 1u) << "not sent again " << seconds + 0.05 << " s later";
}

nlohmann::json BackendTest::PostNow(const std::string& url,
                                    const std::vector<std::pair<std::string, std::string>>& fields) {
  engine::net::HttpForm form;
  for (const auto& [name, value] : fields) form.Add(name, value);
  auto request = engine::net::HttpRequest::Post(url, std::move(form));
  request->SetTimeoutSeconds(5);
  request->SetMaxBodyBytes(16 * 1024 * 1024);
  // A client of its own, on the real clock: the shared one measures time on the virtual clock,
  // which stands still here.
  // Waiting on the socket, not polling every millisecond: a test that reads the stats after every
  // few frames pays the round trips and no more. The request's own 5 s time-out ends it first.
  engine::net::HttpClient client;
  client.Send(request);
  client.Flush(10);
  // Parsing without exceptions: an empty or malformed body gives a discarded value, which callers
  // must expect.
  return nlohmann::json::parse(request->Text(), nullptr, false);
}

nlohmann::json BackendTest::Stats(const testing_support::DevServerProcess& server) {
  return PostNow(server.Url("/_stats"), {});
}

void BackendTest::Control(const testing_support::DevServerProcess& server,
                          const std::vector<std::pair<std::string, std::string>>& fields) {
  nlohmann::json answer = PostNow(server.Url("/_control"), fields);
  // `is_object` comes first because `value` throws on anything else, such as a discarded answer.
  ASSERT_TRUE(answer.is_object() && answer.value("ok", false)) << answer.dump();
}

}  // namespace backend_test
