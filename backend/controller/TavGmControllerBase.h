#pragma once
// backend/controller/TavGmControllerBase.h — the scene component that starts the backend client and
// turns the application's lifecycle into events for the rest of the program.
//
// Placed in the first scene and kept across scene loads. Its life:
//   created      the TavGm facade is built and the connectivity monitor started
//   first frame  the configuration is built and registration starts (TavGm::Initialize)
//   ready        remote settings are usable (from the backend, the stored copy or the defaults):
//                IsInitialized() turns true, Initialized is raised, the client version is compared
//   afterwards   pause, focus and quit become PauseStateChanged, FocusStateChanged, ApplicationQuit
// Ready does not wait for the backend, so the game also starts without a network.
//
// Pause and focus changes during the first fixed-update step (the engine reports the initial focus
// there) are logged and not forwarded.
//
// Design decisions:
//  - The game id and the secret key come from the backend settings (TavGmBackendSettings: config
//    file, environment), not from scene fields, so no secret sits in a scene file.
//  - The quality level is clamped to 1..10 before it sizes the screen, so a bad level can never
//    make the rendering resolution zero or negative.
#include <optional>
#include <string>

#include "backend/core/GameSettings.h"
#include "backend/remote_settings/RemoteBool.h"
#include "engine/core/Signal.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace TarvoGM {

class TavGmLiveTune;

class TavGmControllerBase : public TarvoUtils::SingletonBehaviour<TavGmControllerBase> {
 public:
  TavGmControllerBase();
  ~TavGmControllerBase() override;

  static engine::Sink<> Initialized();            // IsInitialized() changed value
  static engine::Sink<bool> PauseStateChanged();  // (paused)
  static engine::Sink<bool> FocusStateChanged();  // (focused)
  static engine::Sink<> ApplicationQuit();
  static engine::Sink<> UpdateRequired();             // the client is older than the server's minimum
  static engine::Sink<int, int> ResolutionChanged();  // (width, height) chosen by the quality level

  static bool IsInitialized();
  // Runs the action now when ready, otherwise once, when the controller becomes ready.
  static void DoAfterInitialized(std::function<void()> action);
  // Whether the client version is below the server's minimum; no value before registration.
  static std::optional<bool> IsUpdateRequired();

  // Preferences kept in the settings store (written at once).
  static bool IsCustomBuildNumberUsageForced();  // int key "IsCustomBuildNumberUsageForced" == 1
  static void SetIsCustomBuildNumberUsageForced(bool value);
  static float CustomBuildNumber();  // float key "CustomBuildNumber", 0 by default
  static void SetCustomBuildNumber(float value);

  const GameSettings& EditorGameSettings() const { return _gameSettings; }
  bool IsOnFirstFrame() const { return _isOnFirstFrame; }

  void ReadFields(engine::FieldReader& fields) override;

  // Applies a quality level (1 = lowest, 10 = full) to the rendering resolution.
  virtual void OnQualitySettingsApplied(int qualitySetting);

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // One controller exists, and the static IsUpdateRequired logs too: the log is shared, named
  // after the concrete controller once one is created.
  static TarvoLog::TavLog& Log();

 private:
  static void SetIsInitialized(bool value);
  static std::string StoreId(const GameSettings& settings);
  void OnInitialized();

  GameSettings _gameSettings;
  bool _isOnFirstFrame = false;
  int _initialWidth = 0;  // the resolution before any quality level was applied
  int _initialHeight = 0;
  RemoteSettings::RemoteBool _idfaAuthenticationOnInitialize;
  TavGmLiveTune* _subscribedLiveTune = nullptr;  // whose QualitySettingsApplied calls OnQualitySettingsApplied
  engine::HandlerId _qualitySettingsHandler = 0;
};

}  // namespace TarvoGM
