/*
 * Opens the plain overlays through the overlay manager by content type and checks which one is
 * active after half a second of virtual time. The no-internet overlay is driven by the connection
 * flag instead: it closes by itself when the flag turns true.
 */
#include <gtest/gtest.h>

#include "foundation/utils/InternetConnectionController.h"
#include "tests/navigation/common/CommonUiScene.h"

namespace common_ui_test {
namespace {

using TarvoUtils::InternetConnectionController;

TEST_F(CommonUiScene, PlainOverlaysOpenAndCloseByContentType) {
  for (const char* type : {"LoadingOverlay", "AdsNotReadyOverlay"}) {
    SCOPED_TRACE(type);
    ASSERT_NE(overlays->Open(type), nullptr);
    Seconds(0.5);
    EXPECT_EQ(ActiveOverlay(), type);
    overlays->Close();
    Seconds(0.5);
    EXPECT_EQ(ActiveOverlay(), "");
  }
}

TEST_F(CommonUiScene, NoInternetOverlayClosesWhenTheConnectionReturns) {
  InternetConnectionController::SetHasConnection(false);
  overlays->Open("NoInternetOverlay");
  Seconds(0.5);
  InternetConnectionController::SetHasConnection(true);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");

  // Closed, it stays closed whatever the connection does.
  InternetConnectionController::SetHasConnection(false);
  // A lost and regained connection is the same change that closed the overlay above.
  InternetConnectionController::SetHasConnection(true);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(CommonUiScene, NoInternetOverlayStaysWhileTheConnectionIsLost) {
  // Sets a known starting state: the overlay opens while connected and must not close on that
  // account, only on a later return of the connection.
  InternetConnectionController::SetHasConnection(true);
  overlays->Open("NoInternetOverlay");
  Seconds(0.5);
  InternetConnectionController::SetHasConnection(false);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "NoInternetOverlay");
  InternetConnectionController::SetHasConnection(true);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");
}

}  // namespace
}  // namespace common_ui_test
