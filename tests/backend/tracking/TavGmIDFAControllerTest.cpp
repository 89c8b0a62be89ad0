// Tracking authorization on a platform without the permission prompt.
#include "foundation/utils/ServiceContext.h"
#include "backend/tracking/TavGmIDFAController.h"

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "tests/backend/remote_settings/RemoteSettingsFixture.h"

namespace tracking_test {
namespace {

using TarvoGM::TavGmIDFAController;
using TarvoGM::Models::IDFAAuthorizationStatus;

// Must match the logged text letter for letter, because the tests count its occurrences.
constexpr const char* NotNeededLine = "Request Authorization is ONLY avaliable in iOS";

// The controller is used through static calls, so its state would carry over from one test to the
// next. The service context is therefore reset on both sides of each test, and the fixture counts
// the raised events, which the tests expect to stay at zero.
struct TavGmIDFAControllerTest : remote_settings_test::RemoteSettingsFixture {
  TavGmIDFAControllerTest() {
    // Comes before the subscriptions, so that they are made on the fresh context.
    TarvoUtils::ServiceContext::Reset();
    TavGmIDFAController::AuthorizationStatusChanged().Subscribe([this](IDFAAuthorizationStatus) { ++events; });
    TavGmIDFAController::IDFACustomUiAuthorizationInitiated().Subscribe([this](bool, bool) { ++events; });
    TavGmIDFAController::IDFANativeUiAuthorizationInitiated().Subscribe([this](bool, bool, int) { ++events; });
  }
  ~TavGmIDFAControllerTest() override { TarvoUtils::ServiceContext::Reset(); }

  int events = 0;  // raises of any of the three events; none is expected without a prompt
};

TEST_F(TavGmIDFAControllerTest, TryToInitiateAuthorizationAnswersAtOnceAndRunsTheCallbackOnce) {
  int calls = 0;
  TavGmIDFAController::TryToInitiateAuthorization(true, true, [&] { ++calls; });
  // No frame runs between the request and this check, so the callback must have been called before
  // TryToInitiateAuthorization returned.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(logs.Count(NotNeededLine), 1);
  TavGmIDFAController::ExecuteCallback();  // the callback was consumed
  EXPECT_EQ(calls, 1);

  TavGmIDFAController::TryToInitiateAuthorization(false, false, nullptr);  // no callback: nothing to run
  EXPECT_EQ(TavGmIDFAController::IDFAAuthorizationStatus(), IDFAAuthorizationStatus::NotNecessary);
  EXPECT_FALSE(TavGmIDFAController::IsAuthorizationNeeded());
  EXPECT_EQ(events, 0);
}

TEST_F(TavGmIDFAControllerTest, ACallbackMayStartTheNextRequest) {
  std::vector<int> order;
  // The inner request arrives while the outer callback is still running, so the outer one must be
  // consumed by then. If it were still pending, it could run again and add further entries to the
  // order.
  TavGmIDFAController::TryToInitiateAuthorization(true, true, [&] {
    order.push_back(1);
    TavGmIDFAController::TryToInitiateAuthorization(true, false, [&] { order.push_back(2); });
  });
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

struct RequestCase {
  const char* name;
  const char* settings;  // the backend's remote settings
  bool requested;
  // Expected log lines over both requests: 1 when the first is carried out and the second ignored,
  // 0 when the switch blocks both.
  int notNeededLines;
};

class RequestAuthorizationTest : public TavGmIDFAControllerTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestAuthorizationTest, IsRememberedOnceWhenEnabledRemotely) {
  Provider();  // the backend controller has created it by the time settings arrive
  BackendAnswersWithSettings(GetParam().settings);

  TavGmIDFAController::RequestAuthorization(false, true);
  TavGmIDFAController::RequestAuthorization(false, false);  // a second request changes nothing

  EXPECT_EQ(TavGmIDFAController::IDFAAuthorizationRequested(), GetParam().requested);
  // The flag is also written to the settings store as the integer 1, so it outlasts the run.
  EXPECT_EQ(engine::Settings().GetInt("idfaAuthorizationRequested", 0), GetParam().requested ? 1 : 0);
  EXPECT_EQ(logs.Count(NotNeededLine), GetParam().notNeededLines);
  EXPECT_EQ(events, 0);
}

// With no switch in the settings a request is allowed, just as with an explicit true; only an
// explicit false blocks it.
INSTANTIATE_TEST_SUITE_P(RemoteSwitch, RequestAuthorizationTest,
                         ::testing::Values(RequestCase{"Default", R"({})", true, 1},
                                           RequestCase{"Enabled", R"({"idfaAuthorizationEnabled": true})", true, 1},
                                           RequestCase{"Disabled", R"({"idfaAuthorizationEnabled": false})", false, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TavGmIDFAControllerTest, StoredFlagsReadAsSetOnlyForOne) {
  EXPECT_FALSE(TavGmIDFAController::IDFAAuthorizationRequested());
  EXPECT_FALSE(TavGmIDFAController::IDFAAuthorizationInGameInitialShown());
  // Neither another number nor the text "1" counts as set; the flag must be stored as the integer
  // 1.
  engine::Settings().SetInt("idfaAuthorizationRequested", 2);
  engine::Settings().SetString("idfaAuthorizationInGameInitialShown", "1");
  EXPECT_FALSE(TavGmIDFAController::IDFAAuthorizationRequested());
  EXPECT_FALSE(TavGmIDFAController::IDFAAuthorizationInGameInitialShown());
  engine::Settings().SetInt("idfaAuthorizationRequested", 1);
  engine::Settings().SetInt("idfaAuthorizationInGameInitialShown", 1);
  EXPECT_TRUE(TavGmIDFAController::IDFAAuthorizationRequested());
  EXPECT_TRUE(TavGmIDFAController::IDFAAuthorizationInGameInitialShown());

  // The stored flag ends the request before it logs anything, hence the count of 0.
  TavGmIDFAController::RequestAuthorization(true, true);  // already requested on this installation
  EXPECT_EQ(logs.Count(NotNeededLine), 0);
}

TEST(IDFAAuthorizationStatusTest, ValuesAndNamesAreThePlatformOnes) {
  struct Case {
    IDFAAuthorizationStatus status;
    int value;
    const char* name;
  };
  // 0 to 3 are the numbers of Apple's tracking authorization status. NotNecessary takes -1,
  // outside that range, so it cannot be confused with an answer from the platform.
  const Case cases[] = {{IDFAAuthorizationStatus::NotNecessary, -1, "NotNecessary"},
                        {IDFAAuthorizationStatus::NotDetermined, 0, "NotDetermined"},
                        {IDFAAuthorizationStatus::Restricted, 1, "Restricted"},
                        {IDFAAuthorizationStatus::Denied, 2, "Denied"},
                        {IDFAAuthorizationStatus::Authorized, 3, "Authorized"}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.status), c.value);
    EXPECT_STREQ(TarvoGM::Models::ToString(c.status), c.name);
  }
  // A number outside the enum still yields a printable name.
  EXPECT_STREQ(TarvoGM::Models::ToString(static_cast<IDFAAuthorizationStatus>(9)), "Unknown");
}

}  // namespace
}  // namespace tracking_test
