#pragma once
// backend/tracking/TavGmIDFAController.h — the single place that asks for permission to track the
// user for advertising, and tells the rest of the program the outcome.
//
// The permission prompt exists only on iOS. On this Android program authorization is never
// needed: the status is NotNecessary for the whole run, every request is answered at once and no
// prompt is shown. The events are still declared so that listeners (the overlay controller,
// reporting, attribution, Facebook) are written once for both platforms.
//
// Stored preferences (written at once): "idfaAuthorizationRequested" (1 = requested, set once per
// installation) and "idfaAuthorizationInGameInitialShown". The iOS decision logic that would also
// count attempts under "idfaAuthorizationTotalTryCount" has no place on Android.
// Remote settings: "idfaAuthorizationInterval" (3), "idfaAuthorizationInitialThreshold" (1),
// "idfaAuthorizationEnabled" (true), "idfaAuthorizationWithCustomUi" (false); they are declared on
// the first use of the class.
#include <functional>

#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/core/Signal.h"

namespace TarvoGM {

class TavGmIDFAController {
 public:
  TavGmIDFAController() = delete;

  // The user's decision is known.
  static engine::Sink<Models::IDFAAuthorizationStatus> AuthorizationStatusChanged();
  // The custom explanation overlay should be shown: (atStart, isInitial).
  static engine::Sink<bool, bool> IDFACustomUiAuthorizationInitiated();
  // The platform prompt was shown: (atStart, isInitial, count).
  static engine::Sink<bool, bool, int> IDFANativeUiAuthorizationInitiated();

  static Models::IDFAAuthorizationStatus IDFAAuthorizationStatus();
  static bool IDFAAuthorizationRequested();
  static bool IDFAAuthorizationInGameInitialShown();

  // Keeps the callback as pending, asks whether authorization is needed and, as it never is here,
  // runs the callback at once.
  static void TryToInitiateAuthorization(bool overrideInterval, bool atStart, std::function<void()> callback);
  static bool IsAuthorizationNeeded();
  // The overlay's allow button: remembers the request once per installation when enabled remotely.
  static void RequestAuthorization(bool atStart, bool isInitial);
  // Runs the pending callback, if any, and forgets it.
  static void ExecuteCallback();

 private:
  static void Initialize();
  static void TriggerRequestAuthorization(bool atStart, bool isInitial);
  static void SetIDFAAuthorizationRequested(bool value);
};

}  // namespace TarvoGM
