/*
 * Simulates SDK start-up and keeps a record of the calls made. Init stores both callbacks and,
 * unless the outcome is Pending, runs CompleteInit before it returns; otherwise the completion
 * callback waits for an outside CompleteInit. The hide-game callback stays stored for SetGameShown
 * until a new Init or Reset.
 */
#include "analytics/facebook/FacebookSdk.h"

#include <utility>

#include "foundation/log/TavLog.h"

namespace TarvoFacebook {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("FacebookSdk", TarvoLog::DebugLevels::Debug);
  return log;
}

}  // namespace

FacebookSdk& FacebookSdk::Shared() {
  static FacebookSdk sdk;
  return sdk;
}

void FacebookSdk::Record(std::string call) {
  _calls.push_back(std::move(call));
  Log().Debug(_calls.back());
}

void FacebookSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
  Record("Init");
  _onHideGame = std::move(onHideGame);
  _pendingInit = std::move(onInitComplete);
  if (_outcome != InitOutcome::Pending) CompleteInit(_outcome == InitOutcome::Succeeds);
}

void FacebookSdk::CompleteInit(bool success) {
  // Emptied before the call, so completion runs once per Init and the callback may itself call
  // Init again.
  InitCompleteCallback callback = std::exchange(_pendingInit, nullptr);
  if (!callback) return;
  // Set first, because the callback gets no argument and reads the result from IsInitialized.
  _initialized = success;
  callback();
}

void FacebookSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  _trackingEnabled = enabled;
  Record(std::string("SetAdvertiserTrackingEnabled(") + (enabled ? "True" : "False") + ")");
}

void FacebookSdk::ActivateApp() {
  ++_activations;
  Record("ActivateApp");
}

void FacebookSdk::SetGameShown(bool shown) {
  if (_onHideGame) _onHideGame(shown);
}

void FacebookSdk::Reset() { *this = FacebookSdk(); }

}  // namespace TarvoFacebook
