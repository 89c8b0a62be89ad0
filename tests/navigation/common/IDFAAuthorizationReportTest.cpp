// The pre-permission overlay's decision report against a development backend: it waits for the
// device's registration, not for the controller being ready on stored settings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/attribution/AppsFlyerSdk.h"
#include "backend/attribution/TavGMAppsFlyerController.h"
#include "backend/core/TavGm.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "navigation/common/IDFAAuthorizationOverlay.h"
#include "navigation/common/IDFAAuthorizationOverlayParams.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace common_ui_test {
namespace {

namespace Views = Game::TarvoTemplates::UI::Common::Scripts::Views;
using Game::TarvoTemplates::UI::Common::Scripts::Models::IDFAAuthorizationOverlayParams;
using TarvoGM::TavGm;
using TarvoGMAppsFlyer::AppsFlyerSdk;

// 12 and 3 come from the A/B test written into the server's settings, and ShowCount 2 is the
// stored count of 1 plus the opening made by the test.
constexpr const char* ReportedLine =
    "AppsFlyer - ATTCustomOverlay event Reported!\nAbTestId: 12\nAbTestGroup: 3\nResult: Later\nAtStart: True\n"
    "IsInitial: False\nShowCount: 2";

class IDFAAuthorizationReportTest : public controller_test::ControllerTest {
 protected:
  IDFAAuthorizationReportTest() {
    // The SDK object is shared by the whole process. Resetting it before and after keeps events of
    // other tests out of the count.
    AppsFlyerSdk::Shared().Reset();
    TarvoLog::TavLog::SetIsDebugModeOn(true);
  }
  ~IDFAAuthorizationReportTest() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    AppsFlyerSdk::Shared().Reset();
  }

  // The development settings with an A/B test, which the backend hands out at registration.
  std::string SettingsWithAbTest() {
    const std::string path = SettingsFile({});
    std::ifstream in(path);
    nlohmann::json settings = nlohmann::json::parse(in);
    // Closed before the same path is opened again for writing.
    in.close();
    settings["abTest"] = {{"abTestId", 12}, {"abTestGroup", 3}};
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before its path goes to the server.
    std::ofstream(path) << settings.dump(2);
    return path;
  }

  // Opened twice before, so this is the second opening.
  Views::IDFAAuthorizationOverlay& OpenOverlay() {
    // The overlay is opened directly, without a manager and with its text, button and image
    // references left empty. Opening and LaterClicked have to cope with that here.
    engine::GameObject& object = runtime.CreateObject("IDFAAuthorizationOverlay");
    auto& overlay = object.AddComponent<Views::IDFAAuthorizationOverlay>();
    // Opening adds one to this stored value, which is how the report comes to say 2.
    engine::Settings().SetInt(Views::IDFAAuthorizationOverlay::ShowCountKey, 1);
    TarvoNavigation::Models::OverlayParamsPtr params =
        std::make_shared<IDFAAuthorizationOverlayParams>(true, false, "IDFAAuthorizationOverlay", false, true, false);
    overlay.Open(params);
    return overlay;
  }

  int SentAttributionReports() const {
    int count = 0;
    // Counted by name, so other events recorded by the SDK do not disturb the result.
    for (const auto& event : AppsFlyerSdk::Shared().SentEvents()) count += event.name == "ATTCustomOverlay" ? 1 : 0;
    return count;
  }
};

TEST_F(IDFAAuthorizationReportTest, ADecisionMadeOfflineGoesOnceTheDeviceHasRegistered) {
  // The first registration attempt fails, so the controller becomes ready on defaults; the retry
  // 10 s later succeeds and brings the A/B test.
  testing_support::DevServerProcess server({"--settings", SettingsWithAbTest(), "--fail", "initialize:1"});
  ASSERT_TRUE(server.IsListening()) << server.Output();
  UseTrackerUrl(TrackerUrlOf(server));
  CreateController();
  runtime.CreateObject("TavGMAppsFlyerController").AddComponent<TarvoGMAppsFlyer::TavGMAppsFlyerController>();
  ASSERT_TRUE(RunUntilReady());
  // This is the state under test: the controller is ready, yet the device is not registered, so
  // the A/B test values have not arrived.
  ASSERT_FALSE(TavGm::IsInitialized());

  OpenOverlay().LaterClicked();
  // The condition never holds, so this simply runs for the full time limit and gives a premature
  // report the chance to appear.
  RunUntil([] { return false; }, 1);
  EXPECT_FALSE(logs.Contains("ATTCustomOverlay event Reported!"));  // not with an A/B test of 0
  EXPECT_EQ(SentAttributionReports(), 0);

  // The limit of 30 leaves ample room for the retry, which comes after 10 s.
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 30)) << server.Output();
  // Running on after registration would bring a second, duplicate report to light; both counts
  // below must stay at one.
  RunUntil([] { return false; }, 1);
  EXPECT_EQ(logs.Count(ReportedLine), 1);
  ASSERT_EQ(SentAttributionReports(), 1);
  // The event carries every value as a string, and the show count is under "Count" here while the
  // log line calls it "ShowCount".
  EXPECT_EQ(AppsFlyerSdk::Shared().SentEvents().back().values, (AppsFlyerSdk::EventValues{{"AbTestId", "12"},
                                                                                          {"AbTestGroup", "3"},
                                                                                          {"Result", "Later"},
                                                                                          {"AtStart", "True"},
                                                                                          {"IsInitial", "False"},
                                                                                          {"Count", "2"}}));
}

TEST_F(IDFAAuthorizationReportTest, ADecisionAfterRegistrationGoesAtOnce) {
  testing_support::DevServerProcess server({"--settings", SettingsWithAbTest()});
  ASSERT_TRUE(server.IsListening()) << server.Output();
  UseTrackerUrl(TrackerUrlOf(server));
  CreateController();
  runtime.CreateObject("TavGMAppsFlyerController").AddComponent<TarvoGMAppsFlyer::TavGMAppsFlyerController>();
  // Waits for registration itself, not just readiness, so the A/B test is known before the
  // decision is made.
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 30)) << server.Output();

  OpenOverlay().LaterClicked();
  // Nothing runs between the click and this check, so the report has to be sent within
  // LaterClicked.
  EXPECT_EQ(logs.Count(ReportedLine), 1);
  EXPECT_EQ(SentAttributionReports(), 1);
}

}  // namespace
}  // namespace common_ui_test
