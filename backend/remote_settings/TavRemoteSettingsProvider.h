#pragma once
// backend/remote_settings/TavRemoteSettingsProvider.h — where remote settings are read from.
//
// Life of a provider: nothing held → a settings set taken (RemoteSettingsReceived at once) → one
// fixed-update step later usable (Initialized, IsInitialized() from then on). A provider can take a
// second set later (the backend answering after an offline start); each receipt raises both events
// again.
//
// Design decisions:
//  - Getters never fail: before any set was taken, or for a missing key, they answer the caller's
//    default, so game code can read a setting at any time.
//  - GetArray is a template and cannot be virtual: implementations hand over the raw JSON list
//    (ArrayValue) and the conversion of its elements lives here, the same for every provider.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/core/TavGmJson.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM::RemoteSettings {

class TavRemoteSettingsProvider {
 public:
  TavRemoteSettingsProvider();
  virtual ~TavRemoteSettingsProvider();
  TavRemoteSettingsProvider(const TavRemoteSettingsProvider&) = delete;
  TavRemoteSettingsProvider& operator=(const TavRemoteSettingsProvider&) = delete;

  engine::Event<bool>& Initialized() { return _initialized; }                        // (success)
  engine::Event<bool>& RemoteSettingsReceived() { return _remoteSettingsReceived; }  // (success)

  bool IsInitialized() const { return _isInitialized; }
  bool IsRemoteSettingsReceived() const { return _isRemoteSettingsReceived; }

  // Runs the action now when initialized, otherwise once, on the next Initialized (whatever its flag).
  void DoAfterInitialized(std::function<void()> action);

  virtual bool HasKey(const std::string& key) = 0;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual std::string GetString(const std::string& key, std::string defaultValue) = 0;
  virtual JsonDictionary GetObject(const std::string& key, const JsonDictionary& defaultValue) = 0;

  // A copy of the default unless the key holds a list with at least one element that converts to
  // T (int, std::int64_t, float, double, bool or std::string); elements that do not convert are
  // skipped.
  template <class T>
  std::vector<T> GetArray(const std::string& key, const std::vector<T>& defaultValue);

  // For the element conversion of GetArray: the value as T, or nothing when it does not convert
  // (a number out of T's range, a text that is not a T, null, a list or an object).
  template <class T>
  static std::optional<T> ConvertElement(const JsonValue& value);

  // Settings are taken; Initialized follows one fixed-update step later.
  void SetRemoteSettingsReceived(bool isSuccess);

  // Reads alive while this provider lives, for subscribers that may outlive it.
  engine::AliveToken Alive() const { return _lifetime.Token(); }

 protected:
  // The key's value when it holds a JSON list; nothing (reported by the implementation) otherwise.
  virtual std::optional<JsonValue> ArrayValue(const std::string& key) = 0;

  TarvoLog::TavLog _log{"TavRemoteSettingsProvider", TarvoLog::DebugLevels::Info};

 private:
  void FinishInitialization(bool isSuccess);

  engine::Event<bool> _initialized;
  engine::Event<bool> _remoteSettingsReceived;
  bool _isInitialized = false;
  bool _isRemoteSettingsReceived = false;
  // The scheduled step may outlive the provider (tests replace it); it checks this first.
  engine::Lifetime _lifetime;
};

// Element conversions, declared here and defined once in the .cpp.
template <>
std::optional<int> TavRemoteSettingsProvider::ConvertElement<int>(const JsonValue& value);
template <>
std::optional<std::int64_t> TavRemoteSettingsProvider::ConvertElement<std::int64_t>(const JsonValue& value);
template <>
std::optional<float> TavRemoteSettingsProvider::ConvertElement<float>(const JsonValue& value);
template <>
std::optional<double> TavRemoteSettingsProvider::ConvertElement<double>(const JsonValue& value);
template <>
std::optional<bool> TavRemoteSettingsProvider::ConvertElement<bool>(const JsonValue& value);
template <>
std::optional<std::string> TavRemoteSettingsProvider::ConvertElement<std::string>(const JsonValue& value);

template <class T>
std::vector<T> TavRemoteSettingsProvider::GetArray(const std::string& key, const std::vector<T>& defaultValue) {
  std::optional<JsonValue> list = ArrayValue(key);
  if (!list) return defaultValue;
  std::vector<T> converted;
  for (const JsonValue& element : *list)
    if (std::optional<T> value = ConvertElement<T>(element)) converted.push_back(std::move(*value));
  return converted.empty() ? defaultValue : converted;
}

}  // namespace TarvoGM::RemoteSettings
