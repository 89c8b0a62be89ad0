/*
 * Drives the backend facade without a server process, stepping frames by hand and watching
 * statuses, log lines and the forms and links it builds. Initialize takes the configuration and
 * then, depending on the game id and on reachability, sends nothing, waits for a connection or
 * begins registration; the tests cover these three ways. Time scale and the remote settings
 * factory are static state, so the tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include "backend/core/TavGm.h"
#include "backend/core/TavGmBackendSettings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "foundation/routines/EnumeratorExtensions.h"
#include "foundation/utils/InternetConnectionController.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace TarvoGM::RemoteSettings {
// Stands in for the provider module, which this core must not depend on.
class TavRemoteSettingsProvider {
 public:
  int id = 0;
};
}  // namespace TarvoGM::RemoteSettings

namespace backend_test {
namespace {

using TarvoGM::TavGm;
using Status = TavGm::InitializationStatus;

class TavGmTest : public BackendTest {};

TEST_F(TavGmTest, WaitUntilWithTimeoutEndsOnThePredicateOrWhenScaledTimeRunsOut) {
  struct Case {
    float timeout;
    float timeScale;
    int trueFromFrame;   // -1: never
    int expectedFrames;  // frames until the wait ended; -1: still waiting after 100
  };
  // The time-out counts scaled time: 0.5 s at 0.125 s a frame takes four frames, and at scale 0
  // nothing is ever used up. A time-out of zero still costs one frame, the one in which the
  // routine runs.
  const Case cases[] = {
      {0.5f, 1.0f, -1, 4},   // 0.125 s frames: 0.5 s of scaled time
      {0.5f, 1.0f, 2, 2},    // the predicate ends it early
      {0.5f, 0.0f, -1, -1},  // paused game time never times out
      {0.0f, 1.0f, 0, 1},    // no time left: ends without asking the predicate
  };
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(c.timeScale);
    int frame = 0;
    int asked = 0;
    bool ended = false;
    // The routine gets its data as parameters, since those passed by value are copied into the
    // coroutine's own frame. Captures would stay in the lambda object and depend on its lifetime.
    auto routine = [](TavGm::WaitUntilWithTimeout wait, bool& endedFlag) -> engine::Routine {
      engine::Wait asWait = wait;  // a named local: g++ 12 mishandles temporaries in co_yield
      co_yield std::move(asWait);
      endedFlag = true;
    };
    TavGm::WaitUntilWithTimeout wait(
        [&] {
          ++asked;
          return c.trueFromFrame >= 0 && frame >= c.trueFromFrame;
        },
        c.timeout);
    runtime.Routines().Start(routine(wait, ended));
    int frames = 0;
    // The cap of 100 frames is 12.5 s of unscaled time, far more than any time-out in the table,
    // so reaching it counts as never ending.
    while (!ended && frames < 100) {
      ++frame;
      runtime.Step(0.125);
      ++frames;
    }
    EXPECT_EQ(ended ? frames : -1, c.expectedFrames) << c.timeout << " " << c.timeScale << " " << c.trueFromFrame;
    if (c.timeout <= 0.0f) {
      EXPECT_EQ(asked, 0);
    }
    runtime.Routines().StopAll();  // the paused case is still waiting on this iteration's locals
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TavGmTest, GameIdZeroStoresTheConfigAndSendsNothing) {
  UseTrackerUrl("http://127.0.0.1:9/tracker");
  auto config = std::make_shared<TarvoGM::TavGmConfig>(0, DevSecret);
  TavGm::Initialize(config);
  EXPECT_EQ(TavGm::Config(), config.get());
  EXPECT_TRUE(logs.Contains("[TavGm] : Please change default gameId to a valid value!"));
  // The predicate is never true, so this just lets 30 s pass. That is longer than the 10 s retry
  // pause, so a delayed start would show up too.
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(TavGm::Status(), Status::NotStarted);
  EXPECT_TRUE(statusChanges.empty());
  EXPECT_FALSE(logs.Contains("Initialization is started"));
}

TEST_F(TavGmTest, WithoutAConnectionItWaitsAndStartsWhenOneComes) {
  using TarvoUtils::InternetConnectionController;
  // The address must not be a loopback one, because that counts as reachable even without a
  // network. Names under .invalid are reserved and never resolve.
  UseTrackerUrl("https://gm.invalid/tracker");
  int reachability = 0;
  InternetConnectionController::SetReachabilitySource([&] { return reachability; });
  // Makes the controller read the new source before Initialize looks at the connection.
  InternetConnectionController::Refresh();
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
  EXPECT_EQ(TavGm::Status(), Status::WaitingToConnectInternet);
  RunUntil([] { return false; }, 5);
  EXPECT_FALSE(logs.Contains("Initialization is started"));

  // Refresh is not called this time: the change has to be noticed while the frames run.
  reachability = 2;
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() != Status::WaitingToConnectInternet; }, 5));
  // Guards the two index accesses below.
  ASSERT_GE(statusChanges.size(), 2u);
  EXPECT_EQ(statusChanges[0].status, Status::WaitingToConnectInternet);
  EXPECT_EQ(statusChanges[1].status, Status::Initializing);
  EXPECT_TRUE(logs.Contains("[DEBUG] [TavGm] : Initialization is started"));
}

TEST_F(TavGmTest, ALoopbackBackendCountsAsReachableWithoutANetwork) {
  using TarvoUtils::InternetConnectionController;
  InternetConnectionController::SetReachabilitySource([] { return 0; });
  InternetConnectionController::Refresh();
  // Proves that the source alone reports no connection, so the change to true further down comes
  // from the loopback address.
  ASSERT_FALSE(InternetConnectionController::HasConnection());
  UseTrackerUrl("http://127.0.0.1:9/tracker");
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
  EXPECT_TRUE(InternetConnectionController::HasConnection());
  EXPECT_EQ(TavGm::Status(), Status::Initializing);
}

TEST_F(TavGmTest, CreateRequestStartsEveryFormWithTheCommonFields) {
  // Game id 0 stores the configuration without sending anything, which is enough for building a
  // form.
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(0, "s e/cret"));
  engine::net::HttpForm form = TavGm::CreateRequest();
  ASSERT_EQ(form.Fields().size(), 3u);
  EXPECT_EQ(form.Fields()[0].name, "clientApiVersion");
  EXPECT_EQ(form.Fields()[0].value, "1.2");
  EXPECT_EQ(form.Fields()[1].name, "secretKey");
  // The space and the slash are still raw here: the form keeps plain values, and encoding is not
  // part of CreateRequest.
  EXPECT_EQ(form.Fields()[1].value, "s e/cret");
  EXPECT_EQ(form.Fields()[2].name, "gameId");
  EXPECT_EQ(form.Fields()[2].value, "0");
}

TEST_F(TavGmTest, StorePageIsTheAppStoreFormOnADesktopWithTheIdEncoded) {
  TavGm::Create(TarvoGM::TavGmGameSettings("123456", false, false, false));
  EXPECT_EQ(TavGm::StorePageUrl(), "https://apps.apple.com/app/id123456");
  // Slashes and the question mark are escaped, which keeps the id within one path segment. Dots
  // need no escaping in a URL and stay as they are.
  TavGm::GameSettings().CopyFrom(*TarvoGM::TavGmGameSettings::FromJson(R"({"appStoreId":"1/../x?y"})"));
  EXPECT_EQ(TavGm::StorePageUrl(), "https://apps.apple.com/app/id1%2F..%2Fx%3Fy");

  // A second Create is logged and ignored, so the settings of the first one stay in force.
  TavGm::Create(TarvoGM::TavGmGameSettings("other", false, false, false));
  EXPECT_TRUE(logs.Contains("TavGm is created already"));
  EXPECT_NE(TavGm::GameSettings().AppStoreId(), "other");
}

TEST_F(TavGmTest, ServerTimeBeforeInitializationIsDeviceTime) {
  const auto before = TarvoUtils::DateTime::UtcNow();
  // A server one hour behind gives a positive difference, because it is client time minus server
  // time. ServerTimeNow() leaves this difference out until registration has succeeded.
  TavGm::SetServerTime(before.AddSeconds(-3600).ToUnixTimeMilliseconds());
  const auto now = TavGm::ServerTimeNow();
  EXPECT_GE(now, before);
  EXPECT_LT(now.SecondsSince(before), 5.0);
  EXPECT_NEAR(TavGm::ServerClientTimeDifferenceSeconds(), 3600.0, 5.0);
  EXPECT_TRUE(logs.Contains("Server Time is set to "));
  EXPECT_TRUE(logs.Contains(" Time Difference is 36"));
}

TEST_F(TavGmTest, RemoteSettingsProviderIsMadeOnceByTheInstalledFactory) {
  EXPECT_EQ(TavGm::RemoteSettings(), nullptr);
  int made = 0;
  TavGm::SetRemoteSettingsFactory([&] {
    ++made;
    return std::make_shared<TarvoGM::RemoteSettings::TavRemoteSettingsProvider>();
  });
  auto first = TavGm::RemoteSettings();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(TavGm::RemoteSettings(), first);
  EXPECT_EQ(made, 1);
  // The factory refers to a local variable of this test, so it has to be removed before the test
  // returns.
  TavGm::SetRemoteSettingsFactory(nullptr);
}

}  // namespace
}  // namespace backend_test
