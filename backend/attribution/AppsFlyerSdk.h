#pragma once
// backend/attribution/AppsFlyerSdk.h — our layer in place of the AppsFlyer attribution SDK.
//
// It offers what the bridge needs of the SDK and records every call in order (inspectable by
// tests, written to the log at debug level). The service's answers (conversion data, app-open
// attribution) are delivered by whoever plays the service: a platform layer or a test calls the
// listener given to InitSdk.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/TavGmJson.h"

namespace TarvoGMAppsFlyer {

// What the SDK calls back with; the texts are JSON objects (conversion data, attribution) or
// error descriptions.
class IAppsFlyerConversionData {
 public:
  virtual ~IAppsFlyerConversionData() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AppsFlyerSdk {
 public:
  using EventValues = std::map<std::string, std::string>;

  static AppsFlyerSdk& Shared();

  void SetIsDebug(bool on);
  std::string GetAppsFlyerId() const { return _appsFlyerId; }
  void SetCustomerUserId(std::string_view id);
  void SetCollectAndroidId(bool collect);
  void InitSdk(std::string_view devKey, std::string_view appId, IAppsFlyerConversionData* listener);
  void StartSdk();
  void SendEvent(std::string_view eventName, const EventValues& values);

  // A callback text as a dictionary: an empty one when the text is not a JSON object.
  static TarvoGM::JsonDictionary CallbackStringToDictionary(std::string_view text);
  static std::string ToJson(const TarvoGM::JsonDictionary& dictionary);

  // --- control and record (tests, platform layers) ---
  void SetAppsFlyerId(std::string id) { _appsFlyerId = std::move(id); }
  IAppsFlyerConversionData* Listener() const { return _listener; }
  // A listener that goes away forgets itself, so no answer reaches a destroyed object.
  void RemoveListener(const IAppsFlyerConversionData* listener) {
    if (_listener == listener) _listener = nullptr;
  }
  struct SentEvent {
    std::string name;
    EventValues values;
  };
  const std::vector<SentEvent>& SentEvents() const { return _sentEvents; }
  // Every call in order, e.g. "SetIsDebug(False)", "InitSdk(<appId>)", "StartSdk".
  const std::vector<std::string>& Calls() const { return _calls; }
  const std::string& CustomerUserId() const { return _customerUserId; }
  const std::string& DevKey() const { return _devKey; }

  void Reset();  // a fresh SDK (tests only)

 private:
  void Record(std::string call);

  std::string _appsFlyerId = "1700000000000-0000000000000000000";
  std::string _customerUserId;
  std::string _devKey;
  IAppsFlyerConversionData* _listener = nullptr;
  std::vector<SentEvent> _sentEvents;
  std::vector<std::string> _calls;
};

}  // namespace TarvoGMAppsFlyer
