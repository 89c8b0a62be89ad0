#pragma once
// analytics/facebook/TavFacebookController.h — starts the Facebook SDK when the application
// starts, tells it whether advertiser tracking is allowed, then reports the app activation.
//
// The tracking decision comes from the tracking-authorization controller: where no authorization
// is needed (this Android program) tracking is enabled; where it is needed, it is enabled only when
// the user authorized it, and while the user has not decided yet, activation waits for the first
// status change. A failed SDK initialization is logged and leaves tracking and activation undone
// for the run; nothing is retried.
//
// While the SDK's own interface covers the game, the game's time scale is 0; it is 1 again when
// the game is shown (whatever it was before).
#include <functional>

#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/core/Signal.h"

namespace TarvoFacebook {

class TavFacebookController {
 public:
  TavFacebookController() = delete;

  // Where the bridge learns about tracking authorization. The default reads TavGmIDFAController;
  // tests and other platforms install theirs.
  struct TrackingAuthorization {
    std::function<bool()> isAuthorizationNeeded;
    std::function<TarvoGM::Models::IDFAAuthorizationStatus()> status;
    std::function<engine::Sink<TarvoGM::Models::IDFAAuthorizationStatus>()> statusChanged;
  };

  // Once, when the application starts (after the runtime exists: the SDK may pause the game).
  static void Start();

  // An incomplete source restores the default.
  static void SetTrackingAuthorization(TrackingAuthorization source);

 private:
  static void OnInitComplete();
  static void OnHideGame(bool isGameShown);
  static void OnInitialized();
  static void OnAuthorizationStatusChanged(TarvoGM::Models::IDFAAuthorizationStatus status);
  static void ActivateApp();
};

}  // namespace TarvoFacebook
