// The Facebook bridge: initialization, the tracking flag before the activation, pausing the game
// while the SDK covers it.
#include "foundation/utils/ServiceContext.h"
#include "analytics/facebook/TavFacebookController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/facebook/FacebookSdk.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "foundation/log/TavLog.h"
#include "tests/support/LogCapture.h"

namespace analytics_test {
namespace {

using TarvoFacebook::FacebookSdk;
using TarvoFacebook::TavFacebookController;
using TarvoGM::Models::IDFAAuthorizationStatus;
using Calls = std::vector<std::string>;

// Runs TavFacebookController::Start against the recording FacebookSdk and checks the order of its
// calls: Init, then the tracking flag, then ActivateApp. The outcome of the initialization and the
// platform's tracking status decide how far that chain gets, so each test sets them before Start.
// The SDK, the service context and the debug switch are shared by the process, and the fixture
// resets them on both sides of a test. A test that never calls AuthorizationNeeded runs as on a
// platform without the prompt.
class TavFacebookControllerTest : public ::testing::Test {
 protected:
  // Debug mode has to be on before Start, since some of the expected lines are debug output.
  TavFacebookControllerTest() {
    TarvoLog::TavLog::SetIsDebugModeOn(true);
    FacebookSdk::Shared().Reset();
    TarvoUtils::ServiceContext::Reset();
  }
  // The body runs before the members are destroyed, so the service context is reset while
  // statusChanged and the runtime still exist.
  ~TavFacebookControllerTest() override {
    TarvoUtils::ServiceContext::Reset();
    FacebookSdk::Shared().Reset();
    TarvoLog::TavLog::SetIsDebugModeOn(false);
  }

  // A platform that has the prompt, with the given current status.
  void AuthorizationNeeded(IDFAAuthorizationStatus status) {
    _status = status;
    // The functions capture the fixture, so they may be called only while it lives. The status is
    // read at the time of the call, not copied here.
    TavFacebookController::SetTrackingAuthorization(
        {[] { return true; }, [this] { return _status; }, [this] { return statusChanged.Sink(); }});
  }

  static const Calls& SdkCalls() { return FacebookSdk::Shared().Calls(); }

  engine::Signal<IDFAAuthorizationStatus> statusChanged;  // the test stands in for the platform
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};

 private:
  IDFAAuthorizationStatus _status = IDFAAuthorizationStatus::NotDetermined;
};

TEST_F(TavFacebookControllerTest, WithoutAuthorizationTrackingIsEnabledThenTheAppActivated) {
  TavFacebookController::Start();
  EXPECT_EQ(SdkCalls(), (Calls{"Init", "SetAdvertiserTrackingEnabled(True)", "ActivateApp"}));
  EXPECT_TRUE(logs.Contains("[DEBUG] [TavFacebookController] : Facebook initialize result: True"));
  EXPECT_TRUE(logs.Contains("Initializing Facebook SDK"));
  EXPECT_TRUE(logs.Contains("Facebook activated"));
}

TEST_F(TavFacebookControllerTest, AKnownDecisionSetsTheFlagAndActivatesAtOnce) {
  struct Case {
    IDFAAuthorizationStatus status;
    const char* flagCall;
    const char* line;
  };
  // Restricted is treated like Denied: only Authorized turns the flag on, but the app is activated
  // in all three cases.
  const Case cases[] = {
      {IDFAAuthorizationStatus::Authorized, "SetAdvertiserTrackingEnabled(True)", "AdvertiserTrackingEnabled: True"},
      {IDFAAuthorizationStatus::Denied, "SetAdvertiserTrackingEnabled(False)", "AdvertiserTrackingEnabled: False"},
      {IDFAAuthorizationStatus::Restricted, "SetAdvertiserTrackingEnabled(False)", "AdvertiserTrackingEnabled: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flagCall);
    // Start runs once per case on the same SDK, so without the reset the second case would still
    // see the calls of the first.
    FacebookSdk::Shared().Reset();
    logs.lines.clear();
    AuthorizationNeeded(c.status);
    TavFacebookController::Start();
    EXPECT_EQ(SdkCalls(), (Calls{"Init", c.flagCall, "ActivateApp"}));
    EXPECT_TRUE(logs.Contains(c.line));
  }
}

TEST_F(TavFacebookControllerTest, AnUndecidedUserDelaysTheActivationUntilTheFirstChange) {
  AuthorizationNeeded(IDFAAuthorizationStatus::NotDetermined);
  TavFacebookController::Start();
  EXPECT_EQ(SdkCalls(), Calls{"Init"});
  EXPECT_TRUE(logs.Contains("Wait for authorization!"));

  // The stored status is still NotDetermined at this point, so the True below can only come from
  // the value raised with the signal.
  statusChanged.Raise(IDFAAuthorizationStatus::Authorized);
  EXPECT_EQ(SdkCalls(), (Calls{"Init", "SetAdvertiserTrackingEnabled(True)", "ActivateApp"}));
  EXPECT_TRUE(logs.Contains("FacebookAdvertiserTrackingEnabled: True"));

  // A handler still attached would set the flag again and activate a second time, making the count
  // 2.
  statusChanged.Raise(IDFAAuthorizationStatus::Denied);  // later changes are not listened to
  EXPECT_EQ(FacebookSdk::Shared().ActivationCount(), 1);
  EXPECT_FALSE(statusChanged.HasHandlers());
}

TEST_F(TavFacebookControllerTest, AnAlreadyInitializedSdkIsNotInitializedAgain) {
  // Set before Start, which then skips Init but still sets the flag and activates.
  FacebookSdk::Shared().SetInitialized(true);
  TavFacebookController::Start();
  EXPECT_EQ(SdkCalls(), (Calls{"SetAdvertiserTrackingEnabled(True)", "ActivateApp"}));
  EXPECT_TRUE(logs.Contains("[DEBUG] [TavFacebookController] [Initialize]: Facebook SDK is already INITIALIZED!"));
}

TEST_F(TavFacebookControllerTest, AFailedInitializationLeavesTrackingAndActivationUndone) {
  FacebookSdk::Shared().SetInitOutcome(FacebookSdk::InitOutcome::Fails);
  TavFacebookController::Start();
  EXPECT_EQ(SdkCalls(), Calls{"Init"});
  // The flag is an optional, which tells never set apart from set to false.
  EXPECT_FALSE(FacebookSdk::Shared().AdvertiserTrackingEnabled().has_value());
  EXPECT_TRUE(logs.Contains("Facebook initialize result: False"));
  EXPECT_EQ(logs.Count("Failed to Initialize the Facebook SDK"), 1);
}

TEST_F(TavFacebookControllerTest, ALateInitializationActivatesWhenItCompletes) {
  FacebookSdk::Shared().SetInitOutcome(FacebookSdk::InitOutcome::Pending);
  TavFacebookController::Start();
  EXPECT_EQ(SdkCalls(), Calls{"Init"});
  // Start has long returned by now, so the flag and the activation must follow from the completion
  // itself.
  FacebookSdk::Shared().CompleteInit(true);
  EXPECT_EQ(SdkCalls(), (Calls{"Init", "SetAdvertiserTrackingEnabled(True)", "ActivateApp"}));
}

TEST_F(TavFacebookControllerTest, TheSdkCoveringTheGamePausesItAndUncoveringResumesAtFullSpeed) {
  TavFacebookController::Start();
  // A scale other than 1 shows what resuming does: the speed goes from 0.5 to 0 and then to 1, not
  // back to 0.5.
  engine::Time::SetTimeScale(0.5f);
  FacebookSdk::Shared().SetGameShown(false);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  FacebookSdk::Shared().SetGameShown(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace analytics_test
