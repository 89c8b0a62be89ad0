/*
 * Takes a provider from the receipt of settings to readiness, and converts JSON list elements to
 * the types GetArray offers. SetRemoteSettingsReceived raises its event at once and schedules
 * FinishInitialization for after the fixed update, which marks the provider initialized and
 * releases the actions queued by DoAfterInitialized. The conversions keep no state: texts go to
 * the RemoteValueText parsers, other values are converted by their JSON kind, and null, lists and
 * objects give nothing.
 */
#include "backend/remote_settings/TavRemoteSettingsProvider.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "backend/remote_settings/RemoteValueText.h"
#include "foundation/routines/CoroutineController.h"

namespace TarvoGM::RemoteSettings {
namespace {

constexpr const char* InitializationKey = "gmRemoteSettingsInitialization";

// A whole number of the JSON value in T's range: integers as they are, fractions rounded half to
// even (the usual rule for a general number conversion), switches as 1 or 0.
template <class T>
std::optional<T> ToInteger(const JsonValue& value) {
  using Limits = std::numeric_limits<T>;
  if (value.is_boolean()) return static_cast<T>(value.get<bool>() ? 1 : 0);
  // Checked before is_number_integer, which is true for unsigned values too; reading one above the
  // signed 64-bit maximum as int64 would change it. For int, 3000000000 is over 2147483647 and
  // gives nothing.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < static_cast<std::int64_t>(Limits::min()) || n > static_cast<std::int64_t>(Limits::max()))
      return std::nullopt;
    return static_cast<T>(n);
  }
  if (value.is_number_float()) {
    const double rounded = std::nearbyint(value.get<double>());        // default rounding: half to even
    const double bound = std::ldexp(1.0, Limits::digits);              // 2^31 or 2^63, exact as doubles
    // The upper bound is exclusive because the int64 maximum has no exact double and would round
    // up to 2^63. For int, 2.5 gives 2, 3.5 gives 4, and 2147483647.5 rounds to 2147483648 and is
    // refused.
    if (!(rounded >= -bound && rounded < bound)) return std::nullopt;  // NaN fails both

    return static_cast<T>(rounded);
  }
  return std::nullopt;
}

template <class T>
std::optional<T> ToFloating(const JsonValue& value) {
  if (value.is_boolean()) return static_cast<T>(value.get<bool>() ? 1 : 0);
  if (value.is_number()) return static_cast<T>(value.get<double>());
  return std::nullopt;
}

}  // namespace

TavRemoteSettingsProvider::TavRemoteSettingsProvider() = default;

TavRemoteSettingsProvider::~TavRemoteSettingsProvider() = default;

void TavRemoteSettingsProvider::DoAfterInitialized(std::function<void()> action) {
  if (_isInitialized) {
    action();
    return;
  }
  // The handler needs its own id, which Subscribe returns only after the handler is built; the
  // shared cell is filled in then.
  auto id = std::make_shared<engine::HandlerId>(0);
  *id = _initialized.Subscribe([this, id, action = std::move(action)](bool) {
    // Unsubscribes first, so a second receipt does not run the action again.
    _initialized.Unsubscribe(*id);
    action();
  });
}

void TavRemoteSettingsProvider::SetRemoteSettingsReceived(bool isSuccess) {
  // Set before the event, so a listener that reads a setting from its handler already sees the new
  // state.
  _isRemoteSettingsReceived = isSuccess;
  _remoteSettingsReceived.Raise(isSuccess);
  TarvoCoroutine::CoroutineController::DoAfterFixedUpdate(
      [this, alive = _lifetime.Token(), isSuccess] {
        if (alive.IsAlive()) FinishInitialization(isSuccess);
      },
      std::string(InitializationKey), engine::TimeMode::Scaled);
}

void TavRemoteSettingsProvider::FinishInitialization(bool isSuccess) {
  // Set before the event, so DoAfterInitialized called from a handler runs its action at once
  // instead of waiting for another receipt.
  _isInitialized = true;
  _initialized.Raise(isSuccess);
}

template <>
std::optional<int> TavRemoteSettingsProvider::ConvertElement<int>(const JsonValue& value) {
  if (value.is_string()) return RemoteValueText::ParseInt(value.get_ref<const std::string&>());
  return ToInteger<int>(value);
}

template <>
std::optional<std::int64_t> TavRemoteSettingsProvider::ConvertElement<std::int64_t>(const JsonValue& value) {
  if (value.is_string()) return RemoteValueText::ParseLong(value.get_ref<const std::string&>());
  return ToInteger<std::int64_t>(value);
}

template <>
std::optional<float> TavRemoteSettingsProvider::ConvertElement<float>(const JsonValue& value) {
  if (value.is_string()) return RemoteValueText::ParseFloat(value.get_ref<const std::string&>());
  return ToFloating<float>(value);
}

template <>
std::optional<double> TavRemoteSettingsProvider::ConvertElement<double>(const JsonValue& value) {
  if (value.is_string()) return RemoteValueText::ParseDouble(value.get_ref<const std::string&>());
  return ToFloating<double>(value);
}

template <>
std::optional<bool> TavRemoteSettingsProvider::ConvertElement<bool>(const JsonValue& value) {
  if (value.is_string()) return RemoteValueText::ParseBool(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>();
  // Any non-zero number counts as true, 0.5 included.
  if (value.is_number()) return value.get<double>() != 0;
  return std::nullopt;
}

template <>
std::optional<std::string> TavRemoteSettingsProvider::ConvertElement<std::string>(const JsonValue& value) {
  if (value.is_null() || value.is_structured()) return std::nullopt;
  return TavGmJson::ValueText(value);
}

}  // namespace TarvoGM::RemoteSettings
