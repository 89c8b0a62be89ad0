/*
 * Turns the engine's component callbacks into the start of the backend client and into static
 * events that the rest of the program can subscribe to. OnAwake records the screen size, creates
 * the TavGm facade and hooks the quality level to the resolution. Start then registers for the
 * ready report of the remote settings provider and hands the configuration to TavGm::Initialize.
 * That report sets the ready flag, which raises Initialized and leads to the version check in
 * OnInitialized. The flag and signals sit in a ControllerState held by the service context, so the
 * static functions need no instance.
 */
#include "backend/controller/TavGmControllerBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "backend/core/TavGm.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/core/TavGmConfig.h"
#include "backend/core/TavGmGameSettings.h"
#include "backend/live_tune/TavGmLiveTune.h"
#include "backend/remote_settings/RemoteKeys.h"
#include "backend/remote_settings/RemoteValueText.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Screen.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/utils/DateTime.h"
#include "foundation/utils/InternetConnectionController.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoGM {
namespace {

constexpr std::string_view CustomBuildNumberUsageForcedKey = "IsCustomBuildNumberUsageForced";
constexpr std::string_view CustomBuildNumberKey = "CustomBuildNumber";
constexpr int LowestQuality = 1;
constexpr int HighestQuality = 10;

// The controller's run state: its flag and the lifecycle events, whose subscribers belong to the run.
struct ControllerState {
  bool isInitialized = false;
  engine::Signal<> initialized;
  engine::Signal<bool> pauseStateChanged;
  engine::Signal<bool> focusStateChanged;
  engine::Signal<> applicationQuit;
  engine::Signal<> updateRequired;
  engine::Signal<int, int> resolutionChanged;
};

ControllerState& State() { return TarvoUtils::ServiceContext::Part<ControllerState>(); }

// The scene's "gameSettings" object, read field by field into the plain record. Read through a
// reader of its own: clang 14 rejects FieldReader's nested-record form for a type without
// value_type instead of passing over it.
void ReadGameSettings(engine::FieldReader& fields, GameSettings& settings) {
  const nlohmann::json* raw = fields.Raw("gameSettings");
  // A scene without the object keeps the record's defaults; a value of another type is a failure.
  if (raw == nullptr) return;
  if (!raw->is_object()) fields.Fail("gameSettings", "expected an object");
  engine::RefResolver noReferences;
  engine::FieldReader f(*raw, fields.File(), "/gameSettings", noReferences);
  f.Field("appStoreId", settings.AppStoreId);
  f.Field("persistentProgressEnabled", settings.PersistentProgressEnabled);
  f.Field("subscriptionEnabled", settings.SubscriptionEnabled);
  f.Field("legacyMarketingEnabled", settings.LegacyMarketingEnabled);
  f.CheckAllRead({});
}

std::string ShortTypeName(const std::type_info& type) {
  std::string name = TarvoUtils::ReadableTypeName(type);
  // Keeps what follows the last "::", so "A::B" becomes "B"; a name without a namespace is
  // returned whole.
  const auto separator = name.rfind("::");
  return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace

TavGmControllerBase::TavGmControllerBase()
    : _idfaAuthenticationOnInitialize(std::string(RemoteSettings::RemoteKeys::IdfaAuthenticationOnInitialize),
                                      RemoteSettings::RemoteKeys::IdfaAuthenticationOnInitializeDefault) {}

TavGmControllerBase::~TavGmControllerBase() = default;

engine::Sink<> TavGmControllerBase::Initialized() { return State().initialized.Sink(); }
engine::Sink<bool> TavGmControllerBase::PauseStateChanged() { return State().pauseStateChanged.Sink(); }
engine::Sink<bool> TavGmControllerBase::FocusStateChanged() { return State().focusStateChanged.Sink(); }
engine::Sink<> TavGmControllerBase::ApplicationQuit() { return State().applicationQuit.Sink(); }
engine::Sink<> TavGmControllerBase::UpdateRequired() { return State().updateRequired.Sink(); }
engine::Sink<int, int> TavGmControllerBase::ResolutionChanged() { return State().resolutionChanged.Sink(); }

TarvoLog::TavLog& TavGmControllerBase::Log() {
  static TarvoLog::TavLog log("TavGmControllerBase", TarvoLog::DebugLevels::Debug);
  return log;
}

bool TavGmControllerBase::IsInitialized() { return State().isInitialized; }

void TavGmControllerBase::SetIsInitialized(bool value) {
  if (State().isInitialized == value) return;
  // The flag changes before the event is raised, so a handler that asks IsInitialized() already
  // sees the new value. Setting the same value again returns above and raises nothing.
  State().isInitialized = value;
  State().initialized.Raise();
}

void TavGmControllerBase::DoAfterInitialized(std::function<void()> action) {
  engine::DoWhenReady(
      Initialized(), [] { return IsInitialized(); }, std::move(action));
}

bool TavGmControllerBase::IsCustomBuildNumberUsageForced() {
  // A missing key reads as 0, and a stored value other than 1 also counts as false.
  return engine::Settings().GetInt(CustomBuildNumberUsageForcedKey, 0) == 1;
}

void TavGmControllerBase::SetIsCustomBuildNumberUsageForced(bool value) {
  engine::Settings().SetInt(CustomBuildNumberUsageForcedKey, value ? 1 : 0);
  engine::Settings().Save();
}

float TavGmControllerBase::CustomBuildNumber() { return engine::Settings().GetFloat(CustomBuildNumberKey, 0.0f); }

void TavGmControllerBase::SetCustomBuildNumber(float value) {
  engine::Settings().SetFloat(CustomBuildNumberKey, value);
  engine::Settings().Save();
}

void TavGmControllerBase::ReadFields(engine::FieldReader& fields) { ReadGameSettings(fields, _gameSettings); }

std::string TavGmControllerBase::StoreId(const GameSettings& settings) {
  switch (engine::Device::Platform()) {
    // Android names the application by its bundle id, while on the iPhone the id has to come from
    // the scene's settings.
    case engine::RuntimePlatform::Android: return engine::Device::BundleId();
    case engine::RuntimePlatform::IPhone: return settings.AppStoreId;
    default: return "";
  }
}

void TavGmControllerBase::OnAwake() {
  engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
  // Set before the callback below is registered, since that callback is what clears it. Until then
  // the pause and focus handlers raise no events.
  _isOnFirstFrame = true;
  // OnAwake runs on the finished object, so typeid gives the derived class; in the constructor it
  // would give TavGmControllerBase.
  Log().SetComponentName(ShortTypeName(typeid(*this)));

  // The callback may run after the controller is gone, so it holds a Ref and asks it for the
  // object instead of capturing this.
  engine::Ref<TavGmControllerBase> self(this);
  TarvoCoroutine::CoroutineController::DoAfterFixedUpdate(
      [self] {
        if (TavGmControllerBase* controller = self.Get()) {
          controller->_isOnFirstFrame = false;
          Log().Debug("First frame finished!");
        }
      },
      std::nullopt, engine::TimeMode::Unscaled);

  TarvoUtils::InternetConnectionController::Initialize();
  // Server certificates: the HTTP layer verifies every one against the system's trust store and
  // has no switch to turn that off, so there is nothing to install here.
  _initialWidth = engine::Screen::Width();
  // Both sizes must be known before the quality handler is subscribed: it multiplies them, and
  // with the initial zeros it would ask for a 0 by 0 screen.
  _initialHeight = engine::Screen::Height();

  // The facade belongs to the run, not to this component, so one that exists already is kept. The
  // three flags passed to the settings are plain bools in an order that differs from the one in
  // GameSettings; a swap would still compile.
  if (!TavGm::IsCreated())
    TavGm::Create(TavGmGameSettings(StoreId(_gameSettings), _gameSettings.LegacyMarketingEnabled,
                                    _gameSettings.SubscriptionEnabled, _gameSettings.PersistentProgressEnabled));
  // Null when no live tune factory was installed; the resolution then stays as it is.
  if (TavGmLiveTune* liveTune = TavGm::LiveTune()) {
    _qualitySettingsHandler = liveTune->QualitySettingsApplied().Subscribe(
        [this](int qualitySetting) { OnQualitySettingsApplied(qualitySetting); });
    // The pointer is kept together with the handler id, because the id means something only to the
    // signal that issued it.
    _subscribedLiveTune = liveTune;
  }
}

// Live tune lives for the whole run and must not call into a destroyed controller.
void TavGmControllerBase::OnDestroy() {
  TavGmLiveTune* liveTune = TavGm::LiveTune();
  // After a reset of the service context LiveTune() may return another object, or none. The
  // handler id is used only if the object is still the one subscribed to in OnAwake.
  if (liveTune != nullptr && liveTune == _subscribedLiveTune)
    liveTune->QualitySettingsApplied().Unsubscribe(_qualitySettingsHandler);
  _subscribedLiveTune = nullptr;
}

void TavGmControllerBase::Start() {
  Log().Debug("Initializing");
  const TavGmBackendSettings& backend = TavGmBackendSettings::Current();
  auto config = std::make_shared<TavGmConfig>(backend.GameId, backend.SecretKey);
  // Registered before TavGm::Initialize, so the ready report is already awaited when registration
  // begins. The callback calls a static function and captures nothing, so it does not depend on
  // this controller's life.
  if (TavRemoteSettingsProviderPtr provider = RemoteSettings::TavGmRemoteSettings::Provider())
    provider->DoAfterInitialized([] { SetIsInitialized(true); });
  TavGm::Initialize(std::move(config));
  // A refused registration (no valid game id) never reports a failure to fall back on; without
  // this the game would wait for the backend for the whole run.
  if (TavGm::Status() == TavGm::InitializationStatus::NotStarted && !TavGm::IsInitialized()) {
    if (auto* gmSettings = dynamic_cast<RemoteSettings::TavGmRemoteSettings*>(TavGm::RemoteSettings().get()))
      gmSettings->FallBackToStoredCopy();
  }

  // Comes last because DoAfterInitialized copes with both cases: it runs the action at once if the
  // steps above already made the controller ready, and otherwise keeps it until they do. The Ref
  // guards against a controller destroyed in between.
  engine::Ref<TavGmControllerBase> self(this);
  DoAfterInitialized([self] {
    if (TavGmControllerBase* controller = self.Get()) controller->OnInitialized();
  });
}

void TavGmControllerBase::OnInitialized() {
  if (_idfaAuthenticationOnInitialize.Value()) TavGmIDFAController::TryToInitiateAuthorization(true, true, nullptr);
  std::optional<bool> updateRequired = IsUpdateRequired();
  // No value means that the versions could not be compared, for example when ready came from the
  // stored copy without a registration. That counts as no update required.
  if (updateRequired.value_or(false)) {
    Log().Error("Min Client Version requirement does NOT satisfied!");
    State().updateRequired.Raise();
  }
}

std::optional<bool> TavGmControllerBase::IsUpdateRequired() {
  if (!TavGm::IsInitialized() || TavGm::Config() == nullptr) {
    Log().Error("Tarvo GM is not initialized yet!");
    return std::nullopt;
  }
  const float clientVersion = TavGm::Config()->ClientVersion();
  const float minClientVersion = TavGm::GameSettings().MinClientVersion();
  Log().Debug("ClientVersion: " + RemoteSettings::RemoteValueText::OfFloat(clientVersion));
  Log().Debug("MinClientVersion: " + RemoteSettings::RemoteValueText::OfFloat(minClientVersion));
  // The comparison is strict, so a client at exactly the minimum passes: minimum 1.5 and client
  // 1.5 give false, minimum 1.5 and client 1.25 give true.
  return minClientVersion > clientVersion;
}

void TavGmControllerBase::OnApplicationPause(bool paused) {
  Log().Debug(paused ? "True" : "False", "OnApplicationPause");
  // The time is stored on the way into the pause, before subscribers hear of it. Config() is null
  // until TavGm::Initialize has been given a configuration.
  if (paused && !_isOnFirstFrame) {
    if (TavGmConfig* config = TavGm::Config()) config->SetLastActiveAt(TarvoUtils::DateTime::UtcNow());
  }
  if (_isOnFirstFrame) {
    Log().Debug("On first frame. Will not fire Pause event.");
    return;
  }
  State().pauseStateChanged.Raise(paused);
}

void TavGmControllerBase::OnApplicationFocus(bool focused) {
  Log().Debug(focused ? "True" : "False", "OnApplicationFocus");
  if (_isOnFirstFrame) {
    Log().Debug("On first frame. Will not fire Focus event.");
    return;
  }
  State().focusStateChanged.Raise(focused);
}

void TavGmControllerBase::OnApplicationQuit() {
  // Stored before the event is raised, so quit handlers find the updated time. Unlike pause and
  // focus, quit is forwarded on the first frame too.
  if (TavGmConfig* config = TavGm::Config()) config->SetLastActiveAt(TarvoUtils::DateTime::UtcNow());
  State().applicationQuit.Raise();
}

void TavGmControllerBase::OnQualitySettingsApplied(int qualitySetting) {
  // A level outside the range is used at its nearest bound: 0 becomes 1 and 15 becomes 10, each
  // with a warning.
  const int quality = std::clamp(qualitySetting, LowestQuality, HighestQuality);
  if (quality != qualitySetting)
    Log().Warning(fmt::format("QualitySetting {} is outside {}..{}; {} is used.", qualitySetting, LowestQuality,
                              HighestQuality, quality),
                  "ApplyQualitySettings");
  // Maps the levels evenly onto half to full size: level 1 gives 9/18 = 0.5, level 5 gives 13/18 =
  // 0.722 and level 10 gives 18/18 = 1. The divisor is a float, so the fraction is kept.
  const float multiplier = static_cast<float>(quality + 8) / 18.0f;
  Log().Debug(
      fmt::format("QualitySetting: {}Multiplier: {}", quality, RemoteSettings::RemoteValueText::OfFloat(multiplier)),
      "ApplyQualitySettings");
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  const int width = static_cast<int>(std::nearbyint(multiplier * static_cast<float>(_initialWidth)));
  // Both sides scale from the size recorded in OnAwake, not from the current one, so repeated
  // levels do not add up. From 1920 by 1080, level 5 gives 1387 by 780, and a later level 10 gives
  // the full size again.
  const int height = static_cast<int>(std::nearbyint(multiplier * static_cast<float>(_initialHeight)));
  engine::Screen::SetResolution(width, height);
  Log().Debug(fmt::format("Resolution is set. W: {}, H: {}", width, height));
  // The comparison is with the initial size, not the previous one, so going back to level 10 sets
  // the resolution without raising the event.
  if (width != _initialWidth || height != _initialHeight) {
    Log().Debug("Resolution is changed!");
    State().resolutionChanged.Raise(width, height);
  }
}

}  // namespace TarvoGM
