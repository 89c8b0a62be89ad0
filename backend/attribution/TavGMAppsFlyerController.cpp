/*
 * Joins three things that become ready at different times: the engine's Start, the SDK's
 * conversion-data answer and the backend. Start feeds the SDK and queues the first-session report;
 * an answer goes through onConversionDataSuccess to SetAttribution and ends by raising the
 * deeplink signal. Work that needs the backend is queued with DoAfterInitialized, and those
 * callbacks look up the controller, configuration or reporting when they run instead of holding
 * this. The signal is shared at file level, while the prompt values and the attribution status
 * belong to the component.
 */
#include "backend/attribution/TavGMAppsFlyerController.h"

#include <fmt/format.h>

#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/OutsideLog.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/reporting/TavGmReporting.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/DeviceUtility.h"

namespace TarvoGMAppsFlyer {
namespace {

using TarvoGM::TavGm;

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGMAppsFlyerController", TarvoLog::DebugLevels::Debug);
  return log;
}

// The service sends its flags as booleans or, from some SDK versions, as "true"/"false" text.
bool BooleanValue(const TarvoGM::JsonValue& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    return text == "true" || text == "True" || text == "TRUE";
  }
  // Numbers, null and nested values count as false, so a 1 is not taken as true.
  return false;
}

void AskBackendToSendAttribution() {
  TavGm::DoAfterInitialized([] {
    // Looked up when the callback runs, not when the request is made.
    if (TarvoGM::TavGmReporting* reporting = TavGm::Reporting()) {
      reporting->UpdatePlayerAttribution();
    } else {
      Log().Error("There is no backend reporting to send the attribution with.");
    }
  });
}

// One signal for the process, so listeners can connect before a controller exists.
engine::Signal<bool> deeplinkCheckCompletedSignal;
}  // namespace

engine::Sink<bool> TavGMAppsFlyerController::DeeplinkCheckCompleted() { return deeplinkCheckCompletedSignal.Sink(); }

// Start passes this key to InitSdk, so the fields have to be read before Start runs.
void TavGMAppsFlyerController::ReadFields(engine::FieldReader& fields) { fields.Field("devKey", _devKey); }

void TavGMAppsFlyerController::Start() {
  engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
  using TarvoGM::TavGmIDFAController;
  if (TavGmIDFAController::IsAuthorizationNeeded() &&
      TavGmIDFAController::IDFAAuthorizationStatus() == TarvoGM::Models::IDFAAuthorizationStatus::NotDetermined) {
    // Both handlers capture this, so the connections are kept as members for OnDestroy to drop.
    _authorizationStatusChanged = engine::Connect(TavGmIDFAController::AuthorizationStatusChanged(),
                                                  [this](auto status) { OnAuthorizationStatusChanged(status); });
  }
  // Raised only where a platform prompt exists; nothing else to ask first.
  _nativeUiAuthorizationInitiated = engine::Connect(
      TavGmIDFAController::IDFANativeUiAuthorizationInitiated(),
      [this](bool atStart, bool isInitial, int count) { OnNativeUiAuthorizationInitiated(atStart, isInitial, count); });

  // The debug flag and the user id are set ahead of InitSdk, and StartSdk comes last; the SDK's
  // call list shows this order.
  AppsFlyerSdk& sdk = AppsFlyerSdk::Shared();
  sdk.SetIsDebug(false);
  std::string deviceId = engine::Settings().GetString("gmDeviceId");
  if (deviceId.empty()) deviceId = TarvoUtils::DeviceUtility::GetDeviceUniqueId();
  Log().Debug("Device ID: " + deviceId, "Appsflyer Start");
  sdk.SetCustomerUserId(TarvoUtils::DeviceUtility::GetDeviceUniqueId());

  const std::string bundleId = engine::Device::BundleId();
  if (bundleId.empty()) {
    Log().Warning("Appsflyer cannot be initialized since AndroidId cannot be found in the project.");
  } else {
    sdk.SetCollectAndroidId(true);
    // Hands over this as a raw pointer, which OnDestroy has to take back.
    sdk.InitSdk(_devKey, bundleId, this);
  }
  sdk.StartSdk();

  // A static function that carries no this, so a controller destroyed during the wait is not
  // touched.
  TarvoGM::TavGmControllerBase::DoAfterInitialized(&ReportFirstSession);
}

void TavGMAppsFlyerController::OnDestroy() {
  _authorizationStatusChanged.Reset();
  _nativeUiAuthorizationInitiated.Reset();
  // Clears the pointer only if it still names this object, so a listener registered later by
  // another object is kept.
  AppsFlyerSdk::Shared().RemoveListener(this);
}

void TavGMAppsFlyerController::ReportFirstSession() {
  const TarvoGM::TavGmConfig* config = TavGm::Config();
  if (config == nullptr || !config->IsFirstSession()) return;
  TavGMAppsFlyerController* self = Instance();
  if (self == nullptr) return;
  Log().Debug("Sending first session report...");
  self->Report("FirstSession", {{"Source", config->GetNonEmptyRefSource()}});
  Log().Debug("First session report sent!");
}

void TavGMAppsFlyerController::Report(std::string_view eventName, const AppsFlyerSdk::EventValues& eventValues) {
  AppsFlyerSdk::Shared().SendEvent(eventName, eventValues);
}

// The level travels in the event name itself: level 7 is sent as "level_reached_7" with no values.
void TavGMAppsFlyerController::SendLevelReachedEvent(int levelReached) {
  Log().Debug(fmt::format("Sending level reached event: {}", levelReached));
  Report(fmt::format("level_reached_{0}", levelReached), {});
}

void TavGMAppsFlyerController::onConversionDataSuccess(const std::string& conversionData) {
  AppsFlyerSdk& sdk = AppsFlyerSdk::Shared();
  TarvoGM::OutsideLog::Debug(Log(), "didReceiveConversionData", conversionData);
  Log().Debug("AppsFlyerId: " + sdk.GetAppsFlyerId());

  // Text that is not a JSON object becomes an empty dictionary and the flow goes on: nothing is
  // stored, the status is empty and the signal is raised with false.
  TarvoGM::JsonDictionary data = AppsFlyerSdk::CallbackStringToDictionary(conversionData);
  // Has to be read before the loop below, because is_first_launch is itself one of the
  // ExcludedFields.
  const bool isFirstLaunch = data.contains("is_first_launch") && BooleanValue(data["is_first_launch"]);
  // Erasing an absent key does nothing. An answer with af_status, is_first_launch and ts is left
  // with af_status, and then gains appsFlyerId.
  for (std::string_view field : ExcludedFields) data.erase(std::string(field));
  if (!data.contains("appsFlyerId")) data["appsFlyerId"] = sdk.GetAppsFlyerId();

  if (isFirstLaunch) {
    Log().Debug("First Launch, writing conversion data");
    if (TarvoGM::TavGmConfig* config = TavGm::Config()) {
      config->SetConversionData(AppsFlyerSdk::ToJson(data));
    } else {
      Log().Error("The conversion data arrived before the backend configuration exists; it is not stored.");
    }
  }

  // af_status is not among the excluded fields, so it is still here if it was sent; a missing or
  // non-text value gives an empty status.
  const auto status = data.find("af_status");
  SetAttribution(status != data.end() && status->is_string() ? status->get<std::string>() : std::string());
}

void TavGMAppsFlyerController::SetAttribution(std::string status) {
  // Stored first, because IsDeeplinkSession and the signal's argument are both worked out from it.
  _attributionStatus = std::move(status);
  Log().Info(IsDeeplinkSession() ? "Valid Deeplink is FOUND!" : "Valid deeplink could NOT be found!");
  const TarvoGM::TavGmConfig* config = TavGm::Config();
  // Without a configuration the request is still made, and it waits for the backend to be
  // initialized.
  if (config != nullptr && config->IsAttributionUpdated()) {
    Log().Debug("Attribution is ALREADY updated!");
  } else {
    AskBackendToSendAttribution();
  }
  SetIsDeeplinkCheckCompleted(true);
}

void TavGMAppsFlyerController::SetIsDeeplinkCheckCompleted(bool value) {
  _isDeeplinkCheckCompleted = value;
  // The flag is already set here, so a handler that asks IsDeeplinkCheckCompleted gets true. The
  // argument tells only whether a status came: "Organic" raises true, an empty status false.
  if (value) deeplinkCheckCompletedSignal.Raise(!_attributionStatus.empty());
}

// A failure is only logged; the completed flag keeps its value and the signal is not raised.
void TavGMAppsFlyerController::onConversionDataFail(const std::string& error) {
  TarvoGM::OutsideLog::Debug(Log(), "didReceiveConversionDataWithError", error);
}

void TavGMAppsFlyerController::onAppOpenAttribution(const std::string& attributionData) {
  TarvoGM::OutsideLog::Debug(Log(), "onAppOpenAttribution", attributionData);
  AppsFlyerSdk::CallbackStringToDictionary(attributionData);  // read as the SDK reads it; not used further
}

void TavGMAppsFlyerController::onAppOpenAttributionFailure(const std::string& error) {
  TarvoGM::OutsideLog::Debug(Log(), "onAppOpenAttributionFailure", error);
}

// The values are stored before the report reads them, and stay for a later status change to report
// with.
void TavGMAppsFlyerController::OnNativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count) {
  _authorizationInitiatedAtStart = atStart;
  _initialAuthorization = isInitial;
  _authorizationCount = count;
  ReportAuthorization("Initiated");
}

void TavGMAppsFlyerController::OnAuthorizationStatusChanged(TarvoGM::Models::IDFAAuthorizationStatus status) {
  const char* decision = TarvoGM::Models::ToString(status);
  Log().Debug("Report Authorization status: ", decision);
  // If no prompt was announced before, the report carries the defaults: "False", "False" and 0.
  ReportAuthorization(decision);
}

// The prompt's values are taken now, as they belong to this decision; the A/B test is known only
// after registration and is read then.
void TavGMAppsFlyerController::ReportAuthorization(std::string decision) const {
  // These point to string literals, which stay valid however long the lambda below waits.
  const char* atStart = _authorizationInitiatedAtStart ? "True" : "False";
  const char* isInitial = _initialAuthorization ? "True" : "False";
  TavGm::DoAfterInitialized([decision = std::move(decision), atStart, isInitial, count = _authorizationCount] {
    TavGMAppsFlyerController* self = Instance();
    const TarvoGM::TavGmConfig* config = TavGm::Config();
    // Without a controller or a configuration at this point the report is dropped, not queued
    // again.
    if (self == nullptr || config == nullptr) return;
    const std::string abTestId = std::to_string(config->AbTestId());
    const std::string abTestGroup = std::to_string(config->AbTestGroup());
    Log().Debug(
        fmt::format("ATTNativeOverlay event Reported!\nAbTestId: {0}\nAbTestGroup: {1}\nResult: {2}\nAtStart: "
                    "{3}\nIsInitial: {4}\nCount: {5}",
                    abTestId, abTestGroup, decision, atStart, isInitial, count));
    self->Report("ATTNativeOverlay", {{"AbTestId", abTestId},
                                      {"AbTestGroup", abTestGroup},
                                      {"Result", decision},
                                      {"AtStart", atStart},
                                      {"IsInitial", isInitial},
                                      {"Count", std::to_string(count)}});
  });
}

}  // namespace TarvoGMAppsFlyer
