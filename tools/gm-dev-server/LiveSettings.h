#pragma once
// The settings handed out at registration, editable while the server runs. Every initialize
// answer takes a snapshot, so an edit reaches a game at its next initialize and never a request
// already being answered.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gm-dev-server/DevSettings.h"

namespace gmdev {

enum class SettingsSection {
  Remote,  // "remoteSettings", sent as the text of "settings"
  Game,    // "gameSettings", sent as the text of "gameSettings"
};

class LiveSettings {
 public:
  explicit LiveSettings(DevSettings initial) : _settings(std::move(initial)) {}

  DevSettings Snapshot() const;
  // Stores one value; checking it is the caller's job (the values are the game's own format).
  void Set(SettingsSection section, const std::string& key, nlohmann::json value);

 private:
  mutable std::mutex _mutex;
  DevSettings _settings;
};

}  // namespace gmdev
