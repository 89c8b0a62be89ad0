#include "backend/remote_settings/RemoteVariable.h"

#include "backend/core/TavGm.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteVariable::RemoteVariable(std::string remoteKey) : _remoteKey(std::move(remoteKey)) {}

RemoteVariable::~RemoteVariable() {
  if (auto alive = _provider.lock(); alive && *alive != nullptr && _received != 0)
    (*alive)->RemoteSettingsReceived().Unsubscribe(_received);
}

void RemoteVariable::Listen() {
  if (_remoteKey.empty()) return;
  TavRemoteSettingsProviderPtr provider = TavGmRemoteSettings::Provider();
  if (!provider) return;
  _provider = provider->Lifetime();
  UpdateValue();
  _received = provider->RemoteSettingsReceived().Subscribe([this](bool) { UpdateValue(); });
}

TavRemoteSettingsProvider* RemoteVariable::ReadableProvider() const {
  auto alive = _provider.lock();
  TavRemoteSettingsProvider* provider = alive ? *alive : nullptr;
  if (provider == nullptr || !provider->IsRemoteSettingsReceived()) return nullptr;
  if (!provider->HasKey(_remoteKey)) {
    _log.Error("Key: '" + _remoteKey + "' does not exist in VelRemoteSettings.");
    return nullptr;
  }
  return provider;
}

void RemoteVariable::MarkUpdated() {
  _isUpdated = true;
  _valueUpdated.Raise();
}

}  // namespace TarvoGM::RemoteSettings
