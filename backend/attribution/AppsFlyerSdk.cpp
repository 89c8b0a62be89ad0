/*
 * Stands in for the SDK with plain memory: calls such as InitSdk and SendEvent append a line to
 * one list, which Record also logs, and nothing here contacts a service. The listener pointer is
 * borrowed, not owned.
 */
#include "backend/attribution/AppsFlyerSdk.h"

#include <utility>

#include "foundation/log/TavLog.h"

namespace TarvoGMAppsFlyer {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("AppsFlyerSdk", TarvoLog::DebugLevels::Debug);
  return log;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

AppsFlyerSdk& AppsFlyerSdk::Shared() {
  static AppsFlyerSdk sdk;
  return sdk;
}

void AppsFlyerSdk::Record(std::string call) {
  _calls.push_back(std::move(call));
  // Logs the stored text, since call has been moved from.
  Log().Debug(_calls.back());
}

void AppsFlyerSdk::SetIsDebug(bool on) { Record(std::string("SetIsDebug(") + TrueFalse(on) + ")"); }

void AppsFlyerSdk::SetCustomerUserId(std::string_view id) {
  _customerUserId = id;
  Record("SetCustomerUserId(" + _customerUserId + ")");
}

void AppsFlyerSdk::SetCollectAndroidId(bool collect) {
  Record(std::string("SetCollectAndroidId(") + TrueFalse(collect) + ")");
}

// The developer key is a credential of the game's account: it is kept, never written to the log.
void AppsFlyerSdk::InitSdk(std::string_view devKey, std::string_view appId, IAppsFlyerConversionData* listener) {
  _devKey = devKey;
  _listener = listener;
  Record("InitSdk(" + std::string(appId) + ")");
}

void AppsFlyerSdk::StartSdk() { Record("StartSdk"); }

void AppsFlyerSdk::SendEvent(std::string_view eventName, const EventValues& values) {
  _sentEvents.push_back({std::string(eventName), values});
  // The call list gets only the name; the values are kept in _sentEvents.
  Record("SendEvent(" + std::string(eventName) + ")");
}

TarvoGM::JsonDictionary AppsFlyerSdk::CallbackStringToDictionary(std::string_view text) {
  std::optional<TarvoGM::JsonValue> parsed = TarvoGM::TavGmJson::Parse(text);
  // A parse failure, an array or a bare number all end as an empty object, so callers can look up
  // keys without a check.
  if (!parsed || !parsed->is_object()) return TarvoGM::JsonDictionary::object();
  return std::move(*parsed);
}

std::string AppsFlyerSdk::ToJson(const TarvoGM::JsonDictionary& dictionary) {
  // Compact output; invalid UTF-8 is replaced instead of making dump throw.
  return dictionary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Assigns over the same object, so references from Shared stay valid while the listener and the
// records are dropped.
void AppsFlyerSdk::Reset() { *this = AppsFlyerSdk(); }

}  // namespace TarvoGMAppsFlyer
