// The attribution bridge: starting the SDK, the conversion answer, the one backend send.
#include "foundation/utils/ServiceContext.h"
#include "backend/attribution/TavGMAppsFlyerController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/attribution/AppsFlyerSdk.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGmConfig.h"
#include "backend/reporting/TavGmReporting.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace attribution_test {
namespace {

using TarvoGM::TavGm;
using TarvoGMAppsFlyer::AppsFlyerSdk;
using TarvoGMAppsFlyer::TavGMAppsFlyerController;

constexpr const char* SendLine = "Sending UpdatePlayerAppsFlyerAttributes request";

class TavGMAppsFlyerControllerTest : public backend_test::BackendTest {
 protected:
  TavGMAppsFlyerControllerTest() {
    TarvoUtils::ServiceContext::Reset();
    AppsFlyerSdk::Shared().Reset();
    engine::Device::SetAppInfo("1.0", "com.boxwind.test");
    checking = TavGMAppsFlyerController::DeeplinkCheckCompleted().Connect(
        [this](bool hasStatus) { checks.push_back(hasStatus); });
  }
  ~TavGMAppsFlyerControllerTest() override {
    // The signal is static and its handler captures this fixture, so the connection has to be cut
    // before the fixture's members go away.
    checking.Reset();
    TarvoUtils::ServiceContext::Reset();
    AppsFlyerSdk::Shared().Reset();
  }

  TavGMAppsFlyerController& CreateController() {
    auto& controller = runtime.CreateObject("TavGMAppsFlyerController").AddComponent<TavGMAppsFlyerController>();
    runtime.Step(0.02);  // its first frame starts the SDK
    return controller;
  }

  // The backend client as the backend controller starts it, with reporting.
  void StartBackend(const testing_support::DevServerProcess& server) {
    ASSERT_TRUE(server.IsListening()) << server.Output();
    UseTrackerUrl(TrackerUrlOf(server));
    TarvoGM::TavGmReporting::InstallFactory();
    TavGm::Create(TarvoGM::TavGmGameSettings("local.store", false, false, false));
    // Registration is not finished when this returns: it needs frames to run, so tests that depend
    // on it wait with RunUntil for IsInitialized.
    TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(backend_test::DevGameId, backend_test::DevSecret));
  }

  // Picks the platform prompt reports out of everything sent to the SDK, in sending order. The
  // result is a fresh copy, so call it again after each step that may have sent more.
  static std::vector<AppsFlyerSdk::EventValues> NativeReports() {
    std::vector<AppsFlyerSdk::EventValues> reports;
    for (const auto& event : AppsFlyerSdk::Shared().SentEvents())
      if (event.name == "ATTNativeOverlay") reports.push_back(event.values);
    return reports;
  }

  std::vector<bool> checks;  // DeeplinkCheckCompleted arguments
  engine::Connection checking;
};

TEST_F(TavGMAppsFlyerControllerTest, FirstFrameStartsTheSdkWithTheBundleIdAndThisListener) {
  auto& controller = CreateController();
  // The whole list is compared, so an added, missing or reordered SDK call fails. The user id is
  // not known beforehand and is read back from the SDK, which would also match if it were empty;
  // the check after this one rules that out.
  EXPECT_EQ(AppsFlyerSdk::Shared().Calls(),
            (std::vector<std::string>{"SetIsDebug(False)",
                                      "SetCustomerUserId(" + AppsFlyerSdk::Shared().CustomerUserId() + ")",
                                      "SetCollectAndroidId(True)", "InitSdk(com.boxwind.test)", "StartSdk"}));
  EXPECT_FALSE(AppsFlyerSdk::Shared().CustomerUserId().empty());
  EXPECT_EQ(AppsFlyerSdk::Shared().Listener(), &controller);
  EXPECT_FALSE(controller.IsDeeplinkCheckCompleted());
}

TEST_F(TavGMAppsFlyerControllerTest, OrganicFirstLaunchIsStoredCleanedAndSentOnce) {
  testing_support::DevServerProcess server;
  StartBackend(server);
  auto& controller = CreateController();
  // The test plays the SDK's part by calling the listener's callback itself. A status together
  // with a first launch is the one combination that counts as an ordinary install: it is announced
  // with true, is no deep link session, and gets stored.
  controller.onConversionDataSuccess(
      R"({"af_status": "Organic", "is_first_launch": true, "install_time": "2026-01-01", "click_time": "x",
          "media_source": "organic", "appsFlyerId": "kept-id"})");

  EXPECT_EQ(checks, std::vector<bool>{true});
  EXPECT_TRUE(controller.IsDeeplinkCheckCompleted());
  EXPECT_FALSE(controller.IsDeeplinkSession());
  const auto stored = TarvoGM::TavGmJson::Parse(TavGm::Config()->ConversionData());
  ASSERT_TRUE(stored.has_value());
  // The stored copy loses is_first_launch, install_time and click_time, which were in the answer,
  // and keeps the rest. The id that came with the answer is kept as it was.
  EXPECT_EQ(*stored,
            (nlohmann::json{{"af_status", "Organic"}, {"media_source", "organic"}, {"appsFlyerId", "kept-id"}}));

  // The send goes through the real dev server, so frames have to run until the configuration is
  // marked as updated. That mark is what makes the later answer end in the log line about an
  // attribution that is already updated.
  ASSERT_TRUE(RunUntil([] { return TavGm::Config()->IsAttributionUpdated(); }, 15)) << server.Output();
  // A later answer of the same run neither overwrites the copy nor sends again.
  controller.onConversionDataSuccess(R"({"af_status": "Non-organic", "is_first_launch": false})");
  // The condition is never true, so this simply runs one more virtual second, giving an unwanted
  // second request time to appear before the lines are counted.
  RunUntil([] { return false; }, 1);
  EXPECT_EQ(logs.Count(SendLine), 1);
  EXPECT_TRUE(logs.Contains("Attribution is ALREADY updated!"));
  EXPECT_EQ(TarvoGM::TavGmJson::Parse(TavGm::Config()->ConversionData()), stored);
}

TEST_F(TavGMAppsFlyerControllerTest, AnswersWithoutStatusOrFirstLaunchAreDeepLinkSessionsAndStoreNothing) {
  struct Case {
    const char* answer;
    std::vector<bool> checks;
    bool deepLink;
  };
  // The signal's argument tells whether a usable status was found, and the deep link flag is
  // decided separately. The second row has a status, so it announces true, yet it is a deep link
  // session because the text "false" counts as false. A status that is a number, like 5, counts as
  // missing, and text that is not JSON is still answered with false.
  const Case cases[] = {
      {R"({"is_first_launch": false})", {false}, true},
      {R"({"af_status": "Non-organic", "is_first_launch": "false"})", {true}, true},
      {R"(not json at all)", {false}, true},
      {R"({"af_status": 5})", {false}, true},
  };
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(0, ""));  // a configuration, no registration
  auto& controller = CreateController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // One controller serves all rows, so the recorded arguments are cleared to leave just those of
    // the current answer.
    checks.clear();
    controller.onConversionDataSuccess(c.answer);
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(controller.IsDeeplinkSession(), c.deepLink);
    // Nothing is stored even for the row with a status, because only a first launch is kept. As
    // the configuration is shared too, this also shows that no earlier row left anything behind.
    EXPECT_EQ(TavGm::Config()->ConversionData(), "");
  }
}

TEST_F(TavGMAppsFlyerControllerTest, AMissingIdIsAddedAndTextFlagsCount) {
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(0, ""));
  AppsFlyerSdk::Shared().SetAppsFlyerId("sdk-id");
  auto& controller = CreateController();
  // This answer has no appsFlyerId, so the one from the SDK is filled in before storing. The flag
  // is the text "true", and the answer being stored at all shows that it was taken as a first
  // launch.
  controller.onConversionDataSuccess(R"({"af_status": "Organic", "is_first_launch": "true"})");
  const auto stored = TarvoGM::TavGmJson::Parse(TavGm::Config()->ConversionData());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ((*stored)["appsFlyerId"], "sdk-id");
  EXPECT_FALSE(stored->contains("is_first_launch"));
}

TEST_F(TavGMAppsFlyerControllerTest, AShownPlatformPromptIsReportedWithItsValuesOnceRegistered) {
  testing_support::DevServerProcess server;
  CreateController();
  // Where a platform prompt exists it is shown early, before the device has registered.
  engine::SignalTestHook::Raise(TarvoGM::TavGmIDFAController::IDFANativeUiAuthorizationInitiated(), true, true, 2);
  // The prompt's values have to be held back, because the report carries the test id and group,
  // which are read from the configuration after registration.
  EXPECT_TRUE(NativeReports().empty());

  StartBackend(server);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 15)) << server.Output();
  const std::string abTestId = std::to_string(TavGm::Config()->AbTestId());
  const std::string abTestGroup = std::to_string(TavGm::Config()->AbTestGroup());
  // Exactly one report, so the held prompt is neither lost nor repeated. It must stop the test on
  // failure, since the next line indexes the list.
  ASSERT_EQ(NativeReports().size(), 1u);
  EXPECT_EQ(NativeReports()[0], (AppsFlyerSdk::EventValues{{"AbTestId", abTestId},
                                                           {"AbTestGroup", abTestGroup},
                                                           {"Result", "Initiated"},
                                                           {"AtStart", "True"},
                                                           {"IsInitial", "True"},
                                                           {"Count", "2"}}));
  EXPECT_TRUE(logs.Contains("ATTNativeOverlay event Reported!\nAbTestId: " + abTestId + "\nAbTestGroup: " +
                            abTestGroup + "\nResult: Initiated\nAtStart: True\nIsInitial: True\nCount: 2"));

  // Registered, a later prompt goes at once with its own values.
  engine::SignalTestHook::Raise(TarvoGM::TavGmIDFAController::IDFANativeUiAuthorizationInitiated(), false, false, 3);
  // No frame runs between the signal and this check, so the second report has to be sent within
  // the Raise call itself.
  ASSERT_EQ(NativeReports().size(), 2u);
  EXPECT_EQ(NativeReports()[1].at("AtStart"), "False");
  EXPECT_EQ(NativeReports()[1].at("Count"), "3");
}

TEST_F(TavGMAppsFlyerControllerTest, OnThisPlatformNoAuthorizationIsReported) {
  testing_support::DevServerProcess server;
  StartBackend(server);
  CreateController();
  // Both requests are made before registration, when a report would be held back. Waiting until
  // the client is initialized gives such a report its chance to go out, so the empty list below
  // means something.
  TarvoGM::TavGmIDFAController::TryToInitiateAuthorization(true, true, nullptr);
  TarvoGM::TavGmIDFAController::RequestAuthorization(true, true);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 15)) << server.Output();
  EXPECT_TRUE(NativeReports().empty());
  EXPECT_FALSE(logs.Contains("Report Authorization status: "));
}

TEST_F(TavGMAppsFlyerControllerTest, EventsGoToTheService) {
  auto& controller = CreateController();
  // No backend is started here: these events need the SDK alone. The level becomes part of the
  // event's name, 7 giving level_reached_7 with no values, while Report passes its name and values
  // on unchanged.
  controller.SendLevelReachedEvent(7);
  controller.Report("ATTCustomOverlay", {{"Result", "Allow"}});
  const auto& sent = AppsFlyerSdk::Shared().SentEvents();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "level_reached_7");
  EXPECT_TRUE(sent[0].values.empty());
  EXPECT_EQ(sent[1].values, (AppsFlyerSdk::EventValues{{"Result", "Allow"}}));
  EXPECT_TRUE(logs.Contains("Sending level reached event: 7"));
}

}  // namespace
}  // namespace attribution_test
