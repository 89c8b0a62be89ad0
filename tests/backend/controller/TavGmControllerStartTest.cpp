// Becoming ready: online, from the stored copy, from the defaults; the minimum client version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/remote_settings/RemoteBool.h"
#include "backend/remote_settings/RemoteInt.h"
#include "backend/remote_settings/RemoteKeys.h"
#include "backend/remote_settings/RemoteString.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace controller_test {
namespace {

using TarvoGM::TavGm;
using namespace TarvoGM::RemoteSettings;

// The variables a game declares, with the program's own keys and defaults.
struct Variables {
  // Each variable pairs a settings key with the value it holds while no settings have been
  // applied. The tests construct this struct after CreateController and before the run loop, so
  // the values are in place to be updated when the controller becomes ready.
  RemoteInt interval{std::string(RemoteKeys::IdfaAuthorizationInterval), RemoteKeys::IdfaAuthorizationIntervalDefault};
  RemoteBool customUi{std::string(RemoteKeys::IdfaAuthorizationWithCustomUi),
                      RemoteKeys::IdfaAuthorizationWithCustomUiDefault};
  RemoteString header{std::string(RemoteKeys::IdfaAuthorizationHeader),
                      std::string(RemoteKeys::IdfaAuthorizationHeaderDefault)};
};

using StartTest = ControllerTest;

TEST_F(StartTest, OnlineStartTakesTheBackendsValuesAndKeepsACopy) {
  // The switch is sent as the text "True" and not as a JSON boolean, yet it must read as true
  // below.
  testing_support::DevServerProcess server(
      {"--settings", SettingsFile({{"idfaAuthorizationInterval", 7}, {"idfaAuthorizationWithCustomUi", "True"}})});
  ASSERT_TRUE(server.IsListening());
  UseTrackerUrl(TrackerUrlOf(server));
  CreateController();
  Variables vars;
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(TavGm::IsInitialized());
  EXPECT_EQ(vars.interval.Value(), 7);
  EXPECT_TRUE(vars.customUi.Value());
  EXPECT_EQ(vars.header.Value(), RemoteKeys::IdfaAuthorizationHeaderDefault);  // the dev backend sends the same text
  // The kept copy is parsed, not compared as text, so key order and the other keys the backend
  // sends do not matter.
  const auto stored = TarvoGM::TavGmJson::Parse(engine::Settings().GetString("settings"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ((*stored)["idfaAuthorizationInterval"], 7);
}

TEST_F(StartTest, OfflineStartTakesTheStoredCopyThenTheBackendsValuesWhenItAnswers) {
  // The last run kept interval 5; this run's first attempt fails, the retry 10 s later succeeds.
  engine::Settings().SetString("settings", R"({"idfaAuthorizationInterval": 5})");
  testing_support::DevServerProcess server(
      {"--settings", SettingsFile({{"idfaAuthorizationInterval", 8}}), "--fail", "initialize:1"});
  ASSERT_TRUE(server.IsListening());
  UseTrackerUrl(TrackerUrlOf(server));
  CreateController();
  Variables vars;
  int initialized = 0;
  // Subscribed before the loop runs, so the event raised on becoming ready is counted.
  TavGmControllerBase::Initialized().Subscribe([&] { ++initialized; });

  ASSERT_TRUE(RunUntilReady());
  // Ready and initialized are separate states: the stored 5 is enough to be ready, while
  // IsInitialized stays false until the backend has answered.
  EXPECT_FALSE(TavGm::IsInitialized());
  EXPECT_EQ(vars.interval.Value(), 5);
  EXPECT_TRUE(logs.Contains("Tarvo GM is not initialized yet!"));  // no version check this run

  // The limit of 30 leaves room for the 10 s wait before the retry.
  ASSERT_TRUE(RunUntil([&] { return vars.interval.Value() == 8; }, 30));
  EXPECT_TRUE(TavGm::IsInitialized());
  EXPECT_EQ(initialized, 1);  // ready once; the later set only updates the variables
  // The backend's 8 must also replace the stored 5, or the next offline start would go back to the
  // older value. The search text has no space after the colon because the copy is written in
  // compact form.
  EXPECT_NE(engine::Settings().GetString("settings").find("\"idfaAuthorizationInterval\":8"), std::string::npos);
}

TEST_F(StartTest, FirstStartWithoutBackendOrCopyBecomesReadyWithDefaults) {
  UseTrackerUrl(UnreachableTrackerUrl);
  CreateController();
  Variables vars;
  ASSERT_TRUE(RunUntilReady(5));
  EXPECT_FALSE(TavGmRemoteSettings::Provider()->IsRemoteSettingsReceived());
  EXPECT_EQ(vars.interval.Value(), RemoteKeys::IdfaAuthorizationIntervalDefault);
  EXPECT_FALSE(vars.interval.IsUpdated());
  // Defaults are not written back as a stored copy, so having no copy remains distinguishable from
  // having one.
  EXPECT_FALSE(engine::Settings().HasKey("settings"));
}

TEST_F(StartTest, RefusedRegistrationStillBecomesReadyFromTheStoredCopy) {
  engine::Settings().SetString("settings", R"({"idfaAuthorizationInterval": 6})");
  TarvoGM::TavGmBackendSettings settings;
  settings.GameId = 0;  // a deployment without a game id: the client does not even try
  settings.TrackerUrl = UnreachableTrackerUrl;
  // The settings must be current before the controller is created, so that its start already sees
  // game id 0.
  TarvoGM::TavGmBackendSettings::SetCurrent(std::move(settings));
  CreateController();
  Variables vars;
  ASSERT_TRUE(RunUntilReady(5));
  EXPECT_TRUE(logs.Contains("Please change default gameId to a valid value!"));
  EXPECT_EQ(vars.interval.Value(), 6);
}

TEST_F(StartTest, MinimumClientVersionAboveTheAppsRaisesUpdateRequiredOnce) {
  struct Case {
    float minClientVersion;
    int expected;
  };
  // The two rows bracket the app's version, which has to be at least 1.4 and below 1.5: a minimum
  // of 1.5 is above it and raises the event, 1.4 is not and stays quiet.
  for (const Case& c : std::vector<Case>{{1.5f, 1}, {1.4f, 0}}) {
    SCOPED_TRACE("minimum " + std::to_string(c.minClientVersion));
    // Both rows share one test body and one fixture, so each pass has to start its own service
    // context.
    TarvoUtils::ServiceContext::Reset();
    testing_support::DevServerProcess server({"--settings", SettingsFile({}, c.minClientVersion)});
    ASSERT_TRUE(server.IsListening());
    UseTrackerUrl(TrackerUrlOf(server));
    int raised = 0;
    TavGmControllerBase::UpdateRequired().Subscribe([&] { ++raised; });
    // The object is created by hand because the pass destroys it itself, while its server is still
    // running.
    engine::GameObject* object = &runtime.CreateObject("TavGmController");
    object->AddComponent<TavGmController>();
    ASSERT_TRUE(RunUntilReady());
    // The condition is never true, so this simply keeps the loop running for a while. A second
    // event in the first row, or a late one in the second, would show up in the count.
    RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(raised, c.expected);
    EXPECT_EQ(TavGmControllerBase::IsUpdateRequired(), c.expected == 1);
    EXPECT_EQ(logs.Count("Min Client Version requirement does NOT satisfied!"), c.expected);
    runtime.DestroyImmediate(*object);
    // Without this the 1.4 row would still count the line logged by the 1.5 row and see 1 where it
    // expects 0.
    logs.lines.clear();
  }
}

}  // namespace
}  // namespace controller_test
