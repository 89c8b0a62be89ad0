#pragma once
// analytics/facebook/FacebookSdk.h — our layer in place of the Facebook SDK.
//
// It offers the calls the bridge makes and records them in order (inspectable by tests, written
// to the log at debug level). Initialization completes at once and successfully unless a test or
// platform layer chooses otherwise with SetInitOutcome; a pending initialization is finished with
// CompleteInit. SetGameShown plays the SDK's own interface covering or uncovering the game.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TarvoFacebook {

class FacebookSdk {
 public:
  enum class InitOutcome { Succeeds, Fails, Pending };
  using InitCompleteCallback = std::function<void()>;
  using HideGameCallback = std::function<void(bool isGameShown)>;

  static FacebookSdk& Shared();

  bool IsInitialized() const { return _initialized; }
  void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame);
  void SetAdvertiserTrackingEnabled(bool enabled);
  void ActivateApp();

  // --- control and record (tests, platform layers) ---
  void SetInitOutcome(InitOutcome outcome) { _outcome = outcome; }
  void SetInitialized(bool initialized) { _initialized = initialized; }  // as if started elsewhere
  // Ends a pending initialization; ignored when none is pending.
  void CompleteInit(bool success);
  // Calls the hide-game callback given to Init, if any.
  void SetGameShown(bool shown);

  // Every call in order: "Init", "SetAdvertiserTrackingEnabled(True|False)", "ActivateApp".
  const std::vector<std::string>& Calls() const { return _calls; }
  std::optional<bool> AdvertiserTrackingEnabled() const { return _trackingEnabled; }
  int ActivationCount() const { return _activations; }

  void Reset();  // back to a fresh, uninitialized SDK (tests only)

 private:
  void Record(std::string call);

  InitOutcome _outcome = InitOutcome::Succeeds;
  bool _initialized = false;
  InitCompleteCallback _pendingInit;
  HideGameCallback _onHideGame;
  std::optional<bool> _trackingEnabled;
  int _activations = 0;
  std::vector<std::string> _calls;
};

}  // namespace TarvoFacebook
