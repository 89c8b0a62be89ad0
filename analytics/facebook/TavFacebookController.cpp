/*
 * Starts the Facebook SDK, settles the advertiser tracking flag and then activates the app. Start
 * leads to OnInitialized, directly when the SDK is already running or through OnInitComplete
 * otherwise. If the tracking permission is still undecided, activation waits for
 * OnAuthorizationStatusChanged. Each of these paths sets the tracking flag before ActivateApp. The
 * permission source and the waiting subscription sit in a State held by the service context, not
 * in the controller.
 */
#include "analytics/facebook/TavFacebookController.h"

#include <string>
#include <utility>

#include "analytics/facebook/FacebookSdk.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoFacebook {
namespace {

using TarvoGM::Models::IDFAAuthorizationStatus;

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavFacebookController", TarvoLog::DebugLevels::Debug);
  return log;
}

TavFacebookController::TrackingAuthorization DefaultTrackingAuthorization() {
  // These are callables, not values, so need and status are read at the moment OnInitialized asks.
  return {&TarvoGM::TavGmIDFAController::IsAuthorizationNeeded, &TarvoGM::TavGmIDFAController::IDFAAuthorizationStatus,
          &TarvoGM::TavGmIDFAController::AuthorizationStatusChanged};
}

struct State {
  TavFacebookController::TrackingAuthorization authorization = DefaultTrackingAuthorization();
  engine::Connection waitingForAuthorization;
};

State& GetState() { return TarvoUtils::ServiceContext::Part<State>(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void TavFacebookController::Start() {
  FacebookSdk& sdk = FacebookSdk::Shared();
  // Init is skipped in this case and with it the OnInitComplete callback, so the remaining steps
  // run from here.
  if (sdk.IsInitialized()) {
    OnInitialized();
    Log().Debug("Facebook SDK is already INITIALIZED!", "Initialize");
    return;
  }
  // Init may run OnInitComplete before it returns, in which case the message below is logged after
  // the result.
  sdk.Init(&OnInitComplete, &OnHideGame);
  Log().Debug("Initializing Facebook SDK", "Initialize");
}

void TavFacebookController::SetTrackingAuthorization(TrackingAuthorization source) {
  // With one of the three parts missing the whole source falls back to the default, never a mix of
  // the two.
  const bool complete = source.isAuthorizationNeeded && source.status && source.statusChanged;
  GetState().authorization = complete ? std::move(source) : DefaultTrackingAuthorization();
}

void TavFacebookController::OnInitComplete() {
  const bool initialized = FacebookSdk::Shared().IsInitialized();
  Log().Debug(std::string("Facebook initialize result: ") + TrueFalse(initialized));
  if (!initialized) {
    Log().Error("Failed to Initialize the Facebook SDK");
    return;
  }
  OnInitialized();
}

void TavFacebookController::OnInitialized() {
  State& s = GetState();
  FacebookSdk& sdk = FacebookSdk::Shared();
  if (s.authorization.isAuthorizationNeeded()) {
    const IDFAAuthorizationStatus status = s.authorization.status();
    // Only NotDetermined waits; any other status but Authorized still activates the app, with
    // tracking off.
    if (status == IDFAAuthorizationStatus::NotDetermined) {
      Log().Debug("Wait for authorization!");
      // One waiting subscription at most, so the activation is reported once.
      s.waitingForAuthorization = engine::Connect(s.authorization.statusChanged(), &OnAuthorizationStatusChanged);
      return;
    }
    const bool enabled = status == IDFAAuthorizationStatus::Authorized;
    Log().Debug(std::string("AdvertiserTrackingEnabled: ") + TrueFalse(enabled));
    sdk.SetAdvertiserTrackingEnabled(enabled);
  } else {
    sdk.SetAdvertiserTrackingEnabled(true);
  }
  ActivateApp();
}

void TavFacebookController::OnAuthorizationStatusChanged(IDFAAuthorizationStatus status) {
  // Dropped first, so a later status change does not activate the app again.
  GetState().waitingForAuthorization.Reset();
  const bool enabled = status == IDFAAuthorizationStatus::Authorized;
  Log().Debug(std::string("FacebookAdvertiserTrackingEnabled: ") + TrueFalse(enabled));
  FacebookSdk::Shared().SetAdvertiserTrackingEnabled(enabled);
  ActivateApp();
}

void TavFacebookController::ActivateApp() {
  FacebookSdk::Shared().ActivateApp();
  Log().Info("Facebook activated");
}

void TavFacebookController::OnHideGame(bool isGameShown) {
  // The SDK may call back while the engine is shutting down; there is no game to pause then.
  if (!engine::Runtime::Exists()) {
    engine::log::Warning("The Facebook SDK changed the game's visibility with no engine running; ignored.");
    return;
  }
  // A scale of 0 freezes scaled game time while the game is covered, and 1 runs it at normal
  // speed.
  engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace TarvoFacebook
