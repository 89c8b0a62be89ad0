/*
 * Checks how the common UI controller turns backend signals into views. An update request puts a
 * popup on the popup manager's wait list, while an authorization request opens an overlay at once
 * or waits until the current one closes. The tests raise the signals directly and read the result
 * from the managers, stepping the clock where a view has to open or close.
 */
#include "engine/core/SignalTestHook.h"
#include "navigation/common/CommonUiController.h"

#include <gtest/gtest.h>

#include "tests/navigation/common/CommonUiScene.h"

namespace common_ui_test {
namespace {

using Game::TarvoTemplates::UI::Common::Scripts::Controllers::CommonUiController;
using TarvoGM::TavGmIDFAController;

TEST_F(CommonUiScene, UpdateRequiredPutsTheUpdatePopupAheadOfWaitingPopups) {
  popups->Register("A");
  Seconds(0.5);
  ASSERT_EQ(ActivePopup(), "A");
  popups->Register("B");

  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::UpdateRequired());
  // The two waiting entries are B and the update popup. The update popup is on top of the stack,
  // so it comes up next although B was registered first.
  ASSERT_EQ(popups->WaitList().Count(), 2u);
  EXPECT_EQ(popups->WaitList().PeekStack().Params->ContentType, "UpdateRequiredPopup");

  popups->Close();
  Seconds(1.0);
  EXPECT_EQ(ActivePopup(), "UpdateRequiredPopup");
}

TEST_F(CommonUiScene, AnAuthorizationRequestOpensThePrePermissionOverlayWithItsFlags) {
  engine::SignalTestHook::Raise(TavGmIDFAController::IDFACustomUiAuthorizationInitiated(), true, false);

  // No frame is stepped after the signal, so with no other overlay open the request has to be
  // handled within the raise itself.
  EXPECT_EQ(ActiveOverlay(), "IDFAAuthorizationOverlay");
  ASSERT_NE(idfa->AuthorizationParams(), nullptr);
  EXPECT_TRUE(idfa->AuthorizationParams()->OpenedAtStart);
  EXPECT_FALSE(idfa->AuthorizationParams()->IsInitial);
  EXPECT_FALSE(idfa->AuthorizationParams()->IgnoreCloseButton);
  EXPECT_TRUE(idfa->AuthorizationParams()->ShowBackgroundImage);
  EXPECT_TRUE(idfa->AuthorizationParams()->AnimationEnabled);
  EXPECT_TRUE(CommonUiController::OpenedAtStart());
  EXPECT_FALSE(CommonUiController::IsInitial());
}

TEST_F(CommonUiScene, ARequestWhileAnotherOverlayIsOpenWaitsForItToClose) {
  overlays->Open("LoadingOverlay");
  Seconds(0.5);
  // Two requests while waiting: one opening, with the latest flags.
  engine::SignalTestHook::Raise(TavGmIDFAController::IDFACustomUiAuthorizationInitiated(), true, true);
  // Only the first flag differs from the request before, so OpenedAtStart being false at the end
  // shows that the later request replaced the earlier one.
  engine::SignalTestHook::Raise(TavGmIDFAController::IDFACustomUiAuthorizationInitiated(), false, true);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "LoadingOverlay");
  // The show count moves when the overlay really opens, not when a request arrives.
  EXPECT_EQ(Views::IDFAAuthorizationOverlay::TotalShowCount(), 0);

  overlays->Close();
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "IDFAAuthorizationOverlay");
  EXPECT_EQ(Views::IDFAAuthorizationOverlay::TotalShowCount(), 1);
  ASSERT_NE(idfa->AuthorizationParams(), nullptr);
  EXPECT_FALSE(idfa->AuthorizationParams()->OpenedAtStart);

  // The waiting opening was used up: the next closing opens nothing.
  idfa->LaterClicked();
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");
  EXPECT_EQ(Views::IDFAAuthorizationOverlay::TotalShowCount(), 1);
}

TEST_F(CommonUiScene, ADestroyedControllerNoLongerReacts) {
  runtime.Destroy(controller->GetGameObject());
  // Lets the destruction run through before the signals are raised. They are reached through
  // static functions and outlive the controller, so a handler still connected would open a view
  // here.
  Seconds(0.1);
  engine::SignalTestHook::Raise(TavGmIDFAController::IDFACustomUiAuthorizationInitiated(), true, true);
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::UpdateRequired());
  EXPECT_EQ(ActiveOverlay(), "");
  EXPECT_TRUE(popups->IsQueueStackEmpty());
}

}  // namespace
}  // namespace common_ui_test
