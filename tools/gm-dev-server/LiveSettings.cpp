/*
 * Guards the settings with one mutex; Snapshot copies the whole struct under it, so a reader
 * cannot see a half-finished Set.
 */
#include "tools/gm-dev-server/LiveSettings.h"

namespace gmdev {

DevSettings LiveSettings::Snapshot() const {
  std::lock_guard lock(_mutex);
  return _settings;
}

void LiveSettings::Set(SettingsSection section, const std::string& key, nlohmann::json value) {
  std::lock_guard lock(_mutex);
  nlohmann::json& target = section == SettingsSection::Remote ? _settings.remoteSettings : _settings.gameSettings;
  target[key] = std::move(value);
}

}  // namespace gmdev
