/*
 * Turns two backend events into navigation calls: an update request registers a popup on the
 * stack, and an authorization request opens an overlay or waits for the active one to close. Start
 * subscribes to both events, and OnDestroy removes those handlers together with a waiting one. The
 * request flags live in a function-local static, so they outlast the controller and are read again
 * at the moment the overlay opens.
 */
#include "navigation/common/CommonUiController.h"

#include <memory>

#include "backend/controller/TavGmControllerBase.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"
#include "navigation/common/IDFAAuthorizationOverlayParams.h"
#include "navigation/models/CommonContentTypes.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Controllers {
namespace {
struct RequestFlags {
  bool openedAtStart = false;
  bool isInitial = false;
};
RequestFlags& LastRequest() {
  static RequestFlags flags;
  return flags;
}
}  // namespace

bool CommonUiController::OpenedAtStart() { return LastRequest().openedAtStart; }
bool CommonUiController::IsInitial() { return LastRequest().isInitial; }

void CommonUiController::Start() {
  _updateRequiredHandler = TarvoGM::TavGmControllerBase::UpdateRequired().Subscribe([] { OnUpdateRequired(); });
  engine::Ref<CommonUiController> self(this);
  _authorizationHandler = TarvoGM::TavGmIDFAController::IDFACustomUiAuthorizationInitiated().Subscribe(
      [self](bool openedAtStart, bool isInitial) {
        if (self) self->OnAuthorizationInitiated(openedAtStart, isInitial);
      });
}

void CommonUiController::OnDestroy() {
  TarvoGM::TavGmControllerBase::UpdateRequired().Unsubscribe(_updateRequiredHandler);
  TarvoGM::TavGmIDFAController::IDFACustomUiAuthorizationInitiated().Unsubscribe(_authorizationHandler);
  DropPendingOpening();
}

void CommonUiController::OnUpdateRequired() {
  if (TarvoNavigation::PopupManager* popups = TarvoNavigation::Nav::Popup())
    popups->Register(TarvoNavigation::Models::CommonContentTypes::UpdateRequiredPopup,
                     TarvoNavigation::Models::NavigationType::Stack);
}

void CommonUiController::OnAuthorizationInitiated(bool openedAtStart, bool isInitial) {
  // Stored ahead of the early returns, so a request that finds another one waiting still replaces
  // its flags: (true, false) followed by (false, true) leads to one opening with false and true.
  LastRequest() = RequestFlags{openedAtStart, isInitial};
  TarvoNavigation::OverlayManager* overlays = TarvoNavigation::Nav::Overlay();
  if (overlays == nullptr) return;
  if (overlays->ActiveView() == nullptr) {
    OpenAuthorizationOverlay();
    return;
  }
  if (_pendingOpeningHandler != 0) return;  // already waiting; the latest flags are stored
  engine::Ref<CommonUiController> self(this);
  // Remembered because the handler must be removed from the manager it was added to, even if
  // Nav::Overlay() gives a different one by then.
  _pendingManager = overlays;
  _pendingOpeningHandler = overlays->Closed().Subscribe([self](const std::string&) {
    if (!self) return;
    // Cleared before the opening, so this handler answers one closing only and a later request can
    // wait anew.
    self->DropPendingOpening();
    self->OpenAuthorizationOverlay();
  });
}

void CommonUiController::OpenAuthorizationOverlay() {
  if (TarvoNavigation::OverlayManager* overlays = TarvoNavigation::Nav::Overlay())
    overlays->Open(std::make_shared<Models::IDFAAuthorizationOverlayParams>(
        OpenedAtStart(), IsInitial(), TarvoNavigation::Models::CommonContentTypes::IDFAAuthorizationOverlay, false,
        true, true));
}

void CommonUiController::DropPendingOpening() {
  // An id of 0 means nothing is waiting. If the manager no longer exists, only the two fields are
  // reset.
  if (_pendingOpeningHandler == 0) return;
  if (TarvoNavigation::OverlayManager* overlays = _pendingManager.Get())
    overlays->Closed().Unsubscribe(_pendingOpeningHandler);
  _pendingManager = nullptr;
  _pendingOpeningHandler = 0;
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Controllers
