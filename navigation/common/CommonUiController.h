#pragma once
// navigation/common/CommonUiController.h — shows the update popup and the tracking pre-permission
// overlay when the backend asks for them.
//
// Placed in the first scene. It listens while it lives, so the events never reach a controller
// whose scene is gone.
//
// Design decision: while another overlay is open, a request waits for that overlay to close.
// Several requests in that time leave one waiting opening, with the flags of the latest request,
// so the overlay is not opened (and counted) twice.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace TarvoNavigation {
class OverlayManager;
}

namespace Game::TarvoTemplates::UI::Common::Scripts::Controllers {

class CommonUiController : public engine::Component {
 public:
  // The flags of the last tracking-authorization request.
  static bool OpenedAtStart();
  static bool IsInitial();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void OnUpdateRequired();
  void OnAuthorizationInitiated(bool openedAtStart, bool isInitial);
  void OpenAuthorizationOverlay();
  void DropPendingOpening();

  engine::HandlerId _updateRequiredHandler = 0;
  engine::HandlerId _authorizationHandler = 0;
  engine::Ref<TarvoNavigation::OverlayManager> _pendingManager;  // whose Closed the waiting opening listens to
  engine::HandlerId _pendingOpeningHandler = 0;
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Controllers
