/*
 * Ties a setting to the provider: Listen reads once, then again on each receipt. The concrete
 * UpdateValue gets its provider from ReadableProvider, stores the value and ends with MarkUpdated.
 */
#include "backend/remote_settings/RemoteVariable.h"

#include "backend/core/TavGm.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace TarvoGM::RemoteSettings {

RemoteVariable::RemoteVariable(std::string remoteKey) : _remoteKey(std::move(remoteKey)) {}

RemoteVariable::~RemoteVariable() = default;

void RemoteVariable::Listen() {
  if (_remoteKey.empty()) return;
  TavRemoteSettingsProviderPtr provider = TavGmRemoteSettings::Provider();
  if (!provider) return;
  _provider = provider.get();
  _providerAlive = provider->Alive();
  UpdateValue();
  _received = engine::Connect(provider->RemoteSettingsReceived(), [this](bool) { UpdateValue(); });
}

TavRemoteSettingsProvider* RemoteVariable::ReadableProvider() const {
  // The token is checked first because the raw pointer dangles once the provider is destroyed.
  TavRemoteSettingsProvider* provider = _providerAlive.IsAlive() ? _provider : nullptr;
  if (provider == nullptr || !provider->IsRemoteSettingsReceived()) return nullptr;
  if (!provider->HasKey(_remoteKey)) {
    _log.Error("Key: '" + _remoteKey + "' does not exist in VelRemoteSettings.");
    return nullptr;
  }
  return provider;
}

void RemoteVariable::MarkUpdated() {
  // Set before raising, so a handler that asks IsUpdated() gets true.
  _isUpdated = true;
  _valueUpdated.Raise();
}

}  // namespace TarvoGM::RemoteSettings
