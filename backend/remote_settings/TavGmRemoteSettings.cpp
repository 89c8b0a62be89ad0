/*
 * Keeps one set of remote settings for the whole process and answers typed reads from it. The set
 * comes from the backend's initialize answer or, when connecting is delayed or fails, from the
 * copy in the settings store; both texts go through the same parse check. Two event connections
 * drive this, and their state decides which source may still act. A new set is held before
 * SetRemoteSettingsReceived is called, because listeners may read it at once. Until a receipt with
 * true, the getters log an error and return the caller's default.
 */
#include "backend/remote_settings/TavGmRemoteSettings.h"

#include "backend/core/OutsideLog.h"
#include "backend/core/SecretRedaction.h"
#include "backend/remote_settings/RemoteValueText.h"
#include "engine/platform/SettingsStore.h"

namespace TarvoGM::RemoteSettings {
namespace {

// Shared by all instances, so constructing a new provider also empties the set for one that
// already exists.
JsonDictionary& Held() {
  static JsonDictionary settings = JsonDictionary::object();
  return settings;
}

// The set in a settings text, or nothing (with the reason) when the text is not a JSON object.
std::optional<JsonDictionary> ReadSet(std::string_view text, std::string& error) {
  std::optional<JsonValue> parsed = TavGmJson::Parse(text, &error);
  if (!parsed) return std::nullopt;
  // Valid JSON is not enough: a text such as [1,2] parses but has no keys to look up.
  if (!parsed->is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

TavGmRemoteSettings::TavGmRemoteSettings() {
  Held() = JsonDictionary::object();
  _gmInitialized = engine::Connect(
      TavGm::Initialized(),
      [this](const JsonDictionary& parameters, const TavGmGameSettings&) { OnGmInitialized(parameters); });
  _gmStatusChanged = engine::Connect(TavGm::StatusChanged(),
                                     [this](TavGm::InitializationStatus status) { OnGmStatusChanged(status); });
}

TavGmRemoteSettings::~TavGmRemoteSettings() = default;

const JsonDictionary& TavGmRemoteSettings::RemoteSettings() { return Held(); }

TavRemoteSettingsProviderPtr TavGmRemoteSettings::Provider() {
  if (TavRemoteSettingsProviderPtr provider = TavGm::RemoteSettings()) return provider;
  TavGm::SetRemoteSettingsFactory([] { return std::make_shared<TavGmRemoteSettings>(); });
  return TavGm::RemoteSettings();
}

void TavGmRemoteSettings::OnGmInitialized(const JsonDictionary& parameters) {
  // The answer is taken once. Dropping the status connection as well makes FallBackToStoredCopy
  // return early, so a late failure status cannot put the stored copy over the backend's set.
  _gmInitialized.Reset();
  _gmStatusChanged.Reset();
  auto it = parameters.is_object() ? parameters.find(SettingsKey) : parameters.end();
  if (!parameters.is_object() || it == parameters.end()) {
    _log.Debug("Server did NOT return any RemoteSettings");
    // Also clears a set taken earlier from the stored copy. With true passed on, reads then miss
    // without an error and give defaults.
    Held() = JsonDictionary::object();
    SetRemoteSettingsReceived(true);
    return;
  }
  // The secret key has no place in the settings; a backend that echoes the request into them
  // would otherwise have it kept in the save, and read from there by anyone who dumps it.
  const std::string text = SecretRedaction::Redact(TavGmJson::ValueText(*it));
  std::string error;
  std::optional<JsonDictionary> set = ReadSet(text, error);
  if (!set) {
    OutsideLog::Error(_log, "Remote settings are NOT a JSON object (" + error + "), no key is taken: " + text);
    Held() = JsonDictionary::object();
    SetRemoteSettingsReceived(true);
    return;
  }
  Held() = std::move(*set);
  engine::SettingsStore& store = engine::Settings();
  store.SetString(SettingsKey, text);
  store.Save();
  SetRemoteSettingsReceived(true);
}

void TavGmRemoteSettings::OnGmStatusChanged(TavGm::InitializationStatus status) {
  if (status != TavGm::InitializationStatus::WaitingToConnectInternet && status != TavGm::InitializationStatus::Failed)
    return;
  FallBackToStoredCopy();
}

void TavGmRemoteSettings::FallBackToStoredCopy() {
  // The connection doubles as a flag: it is gone after the first fallback or a backend answer.
  // _gmInitialized stays connected here, so an answer that comes later still replaces the copy.
  if (!_gmStatusChanged.IsConnected()) return;
  _gmStatusChanged.Reset();
  TakeStoredCopy();
}

void TavGmRemoteSettings::TakeStoredCopy() {
  std::optional<std::string> stored = engine::Settings().TryGetString(SettingsKey);
  if (!stored) {
    // A key that exists but gives no string holds a value of another type; this tells it apart
    // from a key never stored.
    if (engine::Settings().HasKey(SettingsKey)) _log.Error("The stored remote settings are not a text; ignored.");
    _log.Info("No stored remote settings; the built-in defaults stay.");
    SetRemoteSettingsReceived(false);
    return;
  }
  std::string error;
  std::optional<JsonDictionary> set = ReadSet(*stored, error);
  if (!set) {
    _log.Error("The stored remote settings can NOT be read (" + error + "); the built-in defaults stay.");
    SetRemoteSettingsReceived(false);
    return;
  }
  Held() = std::move(*set);
  _log.Info("Remote settings are taken from the stored copy.");
  SetRemoteSettingsReceived(true);
}

bool TavGmRemoteSettings::IsReadable() {
  if (IsRemoteSettingsReceived()) return true;
  _log.Error("VelRemoteSettings did NOT received!");
  return false;
}

// Points into the held set, so the pointer is good only until that set is replaced; callers use it
// at once.
const JsonValue* TavGmRemoteSettings::Find(const std::string& key) const {
  auto it = Held().find(key);
  return it == Held().end() ? nullptr : &*it;
}

bool TavGmRemoteSettings::HasKey(const std::string& key) { return IsReadable() && Find(key) != nullptr; }

// A present key whose text does not parse reads as 0 / false rather than the default: the backend
// sent a value, and a wrong value must show up as wrong rather than pass as the built-in one.
int TavGmRemoteSettings::GetInt(const std::string& key, int defaultValue) {
  if (!IsReadable()) return defaultValue;
  const JsonValue* value = Find(key);
  if (value == nullptr) return defaultValue;
  // Going through text lets the number 5 and the text "5" read alike. With a default of 7, a
  // missing key gives 7 but the text "abc" gives 0.
  return RemoteValueText::ParseInt(TavGmJson::ValueText(*value)).value_or(0);
}

float TavGmRemoteSettings::GetFloat(const std::string& key, float defaultValue) {
  if (!IsReadable()) return defaultValue;
  const JsonValue* value = Find(key);
  if (value == nullptr) return defaultValue;
  return RemoteValueText::ParseFloat(TavGmJson::ValueText(*value)).value_or(0.0f);
}

bool TavGmRemoteSettings::GetBool(const std::string& key, bool defaultValue) {
  if (!IsReadable()) return defaultValue;
  const JsonValue* value = Find(key);
  if (value == nullptr) return defaultValue;
  return RemoteValueText::ParseBool(TavGmJson::ValueText(*value)).value_or(false);
}

std::string TavGmRemoteSettings::GetString(const std::string& key, std::string defaultValue) {
  if (!IsReadable()) return defaultValue;
  const JsonValue* value = Find(key);
  return value == nullptr ? std::move(defaultValue) : TavGmJson::ValueText(*value);
}

JsonDictionary TavGmRemoteSettings::GetObject(const std::string& key, const JsonDictionary& defaultValue) {
  if (!IsReadable()) return defaultValue;
  const JsonValue* value = Find(key);
  // A value of the wrong kind gives the default here, unlike in GetInt, GetFloat and GetBool.
  return value != nullptr && value->is_object() ? *value : defaultValue;
}

std::optional<JsonValue> TavGmRemoteSettings::ArrayValue(const std::string& key) {
  if (!IsReadable()) return std::nullopt;
  const JsonValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_array()) {
    _log.Error("Incoming object is NOT list!!!!");
    return std::nullopt;
  }
  // Returned as a copy, so GetArray can walk the list even if the held set is replaced meanwhile.
  return *value;
}

}  // namespace TarvoGM::RemoteSettings
