// The backend controller asks for tracking authorization once it is ready, when the remote switch
// allows it.
#include <gtest/gtest.h>

#include "foundation/utils/ServiceContext.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace tracking_test {
namespace {

struct ReadyCase {
  const char* name;
  const char* storedSettings;  // the stored copy the offline start falls back to; "" for none
  int requests;
};

class TrackingOnReadyTest : public controller_test::ControllerTest, public ::testing::WithParamInterface<ReadyCase> {
 protected:
  TrackingOnReadyTest() { TarvoUtils::ServiceContext::Reset(); }
  ~TrackingOnReadyTest() override { TarvoUtils::ServiceContext::Reset(); }
};

TEST_P(TrackingOnReadyTest, ReadyControllerAsksOnlyWhenTheRemoteSwitchIsOn) {
  if (*GetParam().storedSettings != '\0') engine::Settings().SetString("settings", GetParam().storedSettings);
  UseTrackerUrl(controller_test::UnreachableTrackerUrl);
  CreateController();
  ASSERT_TRUE(RunUntilReady(5));
  EXPECT_EQ(logs.Count("Request Authorization is ONLY avaliable in iOS"), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(RemoteSwitch, TrackingOnReadyTest,
                         ::testing::Values(ReadyCase{"Default", "", 1},
                                           ReadyCase{"On", R"({"idfaAuthenticationOnInitialize": true})", 1},
                                           ReadyCase{"Off", R"({"idfaAuthenticationOnInitialize": false})", 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace tracking_test
