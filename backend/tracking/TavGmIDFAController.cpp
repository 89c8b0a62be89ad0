/*
 * Answers tracking permission requests on a platform without a prompt: the status is constant,
 * callbacks run before the request returns, and a request leaves behind at most a stored flag. The
 * pending callback, the signals and the remote switches share one State obtained from the service
 * context, while the two flags live in the settings store. Entry points that read a remote switch
 * call Initialize first, which creates the switches once.
 */
#include "backend/tracking/TavGmIDFAController.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "backend/remote_settings/RemoteBool.h"
#include "backend/remote_settings/RemoteInt.h"
#include "backend/remote_settings/RemoteKeys.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoGM {
namespace {

namespace Keys = RemoteSettings::RemoteKeys;

constexpr std::string_view RequestedKey = "idfaAuthorizationRequested";
constexpr std::string_view InGameInitialShownKey = "idfaAuthorizationInGameInitialShown";

// The remote switches of the prompt. Held behind a pointer so that they are declared on the first
// use of the class (by then the remote settings provider can exist) and so tests can drop them.
struct RemoteVariables {
  RemoteSettings::RemoteInt interval{std::string(Keys::IdfaAuthorizationInterval),
                                     Keys::IdfaAuthorizationIntervalDefault};
  RemoteSettings::RemoteInt initialThreshold{std::string(Keys::IdfaAuthorizationInitialThreshold),
                                             Keys::IdfaAuthorizationInitialThresholdDefault};
  RemoteSettings::RemoteBool enabled{std::string(Keys::IdfaAuthorizationEnabled),
                                     Keys::IdfaAuthorizationEnabledDefault};
  RemoteSettings::RemoteBool withCustomUi{std::string(Keys::IdfaAuthorizationWithCustomUi),
                                          Keys::IdfaAuthorizationWithCustomUiDefault};
};

struct State {
  // Null until Remote() first runs; read it through Remote(), which fills it.
  std::unique_ptr<RemoteVariables> remote;
  // A single slot: a second request stored before the first has run replaces it, and the replaced
  // callback is not called.
  std::function<void()> pendingCallback;
  engine::Signal<Models::IDFAAuthorizationStatus> authorizationStatusChanged;
  engine::Signal<bool, bool> customUiAuthorizationInitiated;
  engine::Signal<bool, bool, int> nativeUiAuthorizationInitiated;
};

State& GetState() { return TarvoUtils::ServiceContext::Part<State>(); }

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGmIDFAController", TarvoLog::DebugLevels::Debug);
  return log;
}

// Creates the switches on the first call for the current State and returns the same ones
// afterwards, so repeated calls are cheap and a reset pointer is simply filled again.
RemoteVariables& Remote() {
  State& s = GetState();
  if (!s.remote) s.remote = std::make_unique<RemoteVariables>();
  return *s.remote;
}

// Only a stored 1 counts as set; a missing key reads as 0 and so as false.
bool StoredFlag(std::string_view key) { return engine::Settings().GetInt(key, 0) == 1; }

}  // namespace

engine::Sink<Models::IDFAAuthorizationStatus> TavGmIDFAController::AuthorizationStatusChanged() {
  return GetState().authorizationStatusChanged.Sink();
}

engine::Sink<bool, bool> TavGmIDFAController::IDFACustomUiAuthorizationInitiated() {
  return GetState().customUiAuthorizationInitiated.Sink();
}

engine::Sink<bool, bool, int> TavGmIDFAController::IDFANativeUiAuthorizationInitiated() {
  return GetState().nativeUiAuthorizationInitiated.Sink();
}

// No prompt exists on this platform, so the status never leaves NotNecessary.
Models::IDFAAuthorizationStatus TavGmIDFAController::IDFAAuthorizationStatus() {
  return Models::IDFAAuthorizationStatus::NotNecessary;
}

bool TavGmIDFAController::IDFAAuthorizationRequested() { return StoredFlag(RequestedKey); }

bool TavGmIDFAController::IDFAAuthorizationInGameInitialShown() { return StoredFlag(InGameInitialShownKey); }

void TavGmIDFAController::SetIDFAAuthorizationRequested(bool value) {
  engine::Settings().SetInt(RequestedKey, value ? 1 : 0);
  // Saved right after the change, so the once-per-installation flag does not wait for a later
  // save.
  engine::Settings().Save();
}

void TavGmIDFAController::Initialize() { Remote(); }

void TavGmIDFAController::TryToInitiateAuthorization(bool /*overrideInterval*/, bool /*atStart*/,
                                                     std::function<void()> callback) {
  Initialize();
  // Stored before ExecuteCallback, which takes it from the slot and runs it within this call. An
  // empty callback is accepted and later skipped.
  GetState().pendingCallback = std::move(callback);
  IsAuthorizationNeeded();
  ExecuteCallback();
}

bool TavGmIDFAController::IsAuthorizationNeeded() {
  Log().Debug("Request Authorization is ONLY avaliable in iOS");
  return false;
}

void TavGmIDFAController::RequestAuthorization(bool /*atStart*/, bool /*isInitial*/) {
  Initialize();
  // While the remote switch is off nothing is stored, so a later request can still set the flag
  // once the switch is on. With the flag already set, the call returns without writing again.
  if (!Remote().enabled.Value() || IDFAAuthorizationRequested()) return;
  SetIDFAAuthorizationRequested(true);
  IsAuthorizationNeeded();
}

void TavGmIDFAController::ExecuteCallback() {
  // Taken out first: the callback may start a new request, which stores a new pending callback.
  std::function<void()> callback = std::exchange(GetState().pendingCallback, nullptr);
  if (callback) callback();
}

void TavGmIDFAController::TriggerRequestAuthorization(bool atStart, bool isInitial) {
  Initialize();
  // Without the custom overlay the request is recorded directly, subject to the checks in
  // RequestAuthorization. With it, only the event is raised and the stored flag stays as it was.
  if (!Remote().withCustomUi.Value()) {
    RequestAuthorization(false, false);
    return;
  }
  GetState().customUiAuthorizationInitiated.Raise(atStart, isInitial);
}

}  // namespace TarvoGM
