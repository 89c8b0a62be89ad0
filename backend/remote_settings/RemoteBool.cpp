/*
 * Holds a boolean setting that keeps its default until a received set carries its key.
 */
#include "backend/remote_settings/RemoteBool.h"

#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteBool::RemoteBool(std::string remoteKey, bool defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) {
  // Runs here, not in the base constructor, because Listen calls the virtual UpdateValue.
  Listen();
}

RemoteBool::~RemoteBool() = default;

std::string RemoteBool::ConvertToString() const { return _value ? "True" : "False"; }

void RemoteBool::UpdateValue() {
  TavRemoteSettingsProvider* provider = ReadableProvider();
  if (provider == nullptr) return;
  _value = provider->GetBool(RemoteKey(), false);
  MarkUpdated();
}

}  // namespace TarvoGM::RemoteSettings
