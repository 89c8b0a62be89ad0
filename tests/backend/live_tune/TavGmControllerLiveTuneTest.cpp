// The backend controller applies every level live tune picks to the rendering resolution, and
// stops listening when it is destroyed.
#include <gtest/gtest.h>

#include "foundation/utils/ServiceContext.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGm.h"
#include "backend/live_tune/TavGmLiveTune.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace backend_test {
namespace {

using TarvoGM::TavGm;
using TarvoGM::TavGmControllerBase;

// Starts each test with live tune installed and a 900 by 1800 screen, a size at which the expected
// scale gives whole pixels.
class TavGmControllerLiveTuneTest : public BackendTest {
 protected:
  TavGmControllerLiveTuneTest() {
    // The factory is installed before the reset, so that the facade used by the test can make its
    // live tune object from it.
    TarvoGM::TavGmLiveTune::InstallFactory();
    TarvoUtils::ServiceContext::Reset();
    engine::Screen::SetSize(900, 1800);
    engine::Screen::SetResolution(900, 1800);
  }
  ~TavGmControllerLiveTuneTest() override {
    TarvoUtils::ServiceContext::Reset();
    TavGm::SetLiveTuneFactory(nullptr);
    TarvoUtils::ServiceContext::Reset();
    engine::Screen::SetResolution(900, 1800);
  }
};

TEST_F(TavGmControllerLiveTuneTest, QuickTunedLevelScalesTheResolution) {
  testing_support::DevServerProcess server;
  ASSERT_TRUE(server.IsListening()) << server.Output();
  UseTrackerUrl(TrackerUrlOf(server));
  engine::GameObject& object = runtime.CreateObject("TavGmController");
  // Adding the component is all the test does to start the client: the controller itself creates
  // the facade and begins registration.
  object.AddComponent<TavGmControllerBase>();
  ASSERT_NE(TavGm::LiveTune(), nullptr);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10)) << server.Output();
  // 6 * 32 frames of 1/32 s are 6 s. At 14/18, 900 becomes 700 and 1800 becomes 1400.
  runtime.StepFrames(6 * 32, 1.0 / 32.0);  // quick tune at 32 FPS: level 6, a scale of 14/18

  EXPECT_EQ(TavGm::LiveTune()->CurrentQualitySetting(), 6);
  EXPECT_EQ(engine::Screen::Width(), 700);
  EXPECT_EQ(engine::Screen::Height(), 1400);

  runtime.DestroyImmediate(object);
  // The level still changes, so the unchanged width proves that the controller's handler is gone,
  // not that live tune ignored the call.
  TavGm::LiveTune()->SetQualitySetting(1);
  EXPECT_EQ(TavGm::LiveTune()->CurrentQualitySetting(), 1);
  EXPECT_EQ(engine::Screen::Width(), 700) << "a destroyed controller no longer resizes";
}

}  // namespace
}  // namespace backend_test
