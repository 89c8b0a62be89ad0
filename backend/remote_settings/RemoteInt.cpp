/*
 * Holds an int setting, refreshed from the provider at construction and on each receipt.
 */
#include "backend/remote_settings/RemoteInt.h"

#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteInt::RemoteInt(std::string remoteKey, int defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) {
  Listen();
}

RemoteInt::~RemoteInt() = default;

std::string RemoteInt::ConvertToString() const { return std::to_string(_value); }

void RemoteInt::UpdateValue() {
  TavRemoteSettingsProvider* provider = ReadableProvider();
  if (provider == nullptr) return;
  // Reached only when the key exists; otherwise _value keeps what it held, at first the declared
  // default.
  _value = provider->GetInt(RemoteKey(), 0);
  MarkUpdated();
}

}  // namespace TarvoGM::RemoteSettings
