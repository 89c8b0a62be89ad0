/*
 * Holds a text setting whose remote value replaces the default once a received set has its key.
 */
#include "backend/remote_settings/RemoteString.h"

#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteString::RemoteString(std::string remoteKey, std::string defaultValue)
    : RemoteValue(std::move(remoteKey), std::move(defaultValue)) {
  Listen();
}

RemoteString::~RemoteString() = default;

std::string RemoteString::ConvertToString() const { return _value; }

void RemoteString::UpdateValue() {
  TavRemoteSettingsProvider* provider = ReadableProvider();
  if (provider == nullptr) return;
  _value = provider->GetString(RemoteKey(), "");
  // Comes after the assignment, so that ValueUpdated handlers read the new text.
  MarkUpdated();
}

}  // namespace TarvoGM::RemoteSettings
