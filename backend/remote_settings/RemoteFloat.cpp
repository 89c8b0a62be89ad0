/*
 * Holds a float setting that UpdateValue overwrites whenever the provider has a set carrying its
 * key.
 */
#include "backend/remote_settings/RemoteFloat.h"

#include "backend/remote_settings/RemoteValueText.h"
#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteFloat::RemoteFloat(std::string remoteKey, float defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) {
  // Listen may call UpdateValue at once, so _value must already hold the default by now.
  Listen();
}

RemoteFloat::~RemoteFloat() = default;

std::string RemoteFloat::ConvertToString() const { return RemoteValueText::OfFloat(_value); }

void RemoteFloat::UpdateValue() {
  TavRemoteSettingsProvider* provider = ReadableProvider();
  if (provider == nullptr) return;
  _value = provider->GetFloat(RemoteKey(), 0.0f);
  MarkUpdated();
}

}  // namespace TarvoGM::RemoteSettings
