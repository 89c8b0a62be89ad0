#pragma once
// backend/attribution/TavGMAppsFlyerController.h — connects the AppsFlyer attribution service
// with the backend client.
//
// On its first frame it starts the SDK (developer key from the scene field "devKey", the bundle id
// as app id, this component as the conversion-data listener) and, once the backend controller is
// ready, reports "FirstSession" on the installation's first session. When the service answers with
// the install attribution, a cleaned copy (the fields in ExcludedFields removed, "appsFlyerId"
// added when missing) is stored as the configuration's conversion data on the first launch only,
// the backend is asked once to send it, and DeeplinkCheckCompleted is raised.
//
// Tracking authorization: the platform prompt being shown is reported as "ATTNativeOverlay" with
// the decision "Initiated", and a status change with the status as decision, each once the device
// has registered and with the prompt's flags and count. Only a platform with a prompt raises
// either; the status is listened to only while it is still undetermined.
//
// Placed in the first scene and kept across scene loads.
#include <array>
#include <string>
#include <string_view>

#include "backend/attribution/AppsFlyerSdk.h"
#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/core/Signal.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace TarvoGMAppsFlyer {

class TavGMAppsFlyerController final : public TarvoUtils::SingletonBehaviour<TavGMAppsFlyerController>,
                                       public IAppsFlyerConversionData {
 public:
  // Conversion-data fields that are not stored: volatile click details and the SDK's own flags.
  static constexpr std::array<std::string_view, 19> ExcludedFields = {
      "click_time",     "is_branded_link",   "ts",
      "agency",         "http_referrer",     "af_cpi",
      "cost_cents_USD", "is_universal_link", "install_time",
      "iscache",        "af_click_lookback", "af_r",
      "clickid",        "is_first_launch",   "redirect_response_data",
      "orig_cost",      "match_type",        "retargeting_conversion_type",
      "af_message"};

  // (the service reported an attribution status)
  static engine::Sink<bool> DeeplinkCheckCompleted();

  void ReadFields(engine::FieldReader& fields) override;

  // An in-app event for the attribution service.
  void Report(std::string_view eventName, const AppsFlyerSdk::EventValues& eventValues);
  void SendLevelReachedEvent(int levelReached);

  bool IsDeeplinkCheckCompleted() const { return _isDeeplinkCheckCompleted; }
  // Anything but an organic install, an unknown status included.
  bool IsDeeplinkSession() const { return _attributionStatus != "Organic"; }
  const std::string& AttributionStatus() const { return _attributionStatus; }

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 protected:
  void OnAwake() override {}
  void Start() override;
  void OnDestroy() override;

 private:
  void SetAttribution(std::string status);
  void SetIsDeeplinkCheckCompleted(bool value);
  void OnNativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count);
  void OnAuthorizationStatusChanged(TarvoGM::Models::IDFAAuthorizationStatus status);
  void ReportAuthorization(std::string decision) const;
  static void ReportFirstSession();

  std::string _devKey;
  std::string _attributionStatus;
  bool _isDeeplinkCheckCompleted = false;
  // The last platform prompt shown.
  bool _authorizationInitiatedAtStart = false;
  bool _initialAuthorization = false;
  int _authorizationCount = 0;
  engine::Connection _authorizationStatusChanged;
  engine::Connection _nativeUiAuthorizationInitiated;
};

}  // namespace TarvoGMAppsFlyer
