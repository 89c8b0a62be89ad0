#pragma once
// What the server hands out at registration, read from a JSON file
// (assets/backend/dev-settings.json):
//   "gameSettings"   object, sent as the text of "gameSettings"
//   "remoteSettings" object, sent as the text of "settings"
//   "abTest"         optional {"abTestId": int, "abTestGroup": int}
//   "qualitySetting" optional integer
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gmdev {

struct DevSettings {
  nlohmann::json gameSettings = nlohmann::json::object();
  nlohmann::json remoteSettings = nlohmann::json::object();
  std::optional<int> abTestId;
  std::optional<int> abTestGroup;
  std::optional<int> qualitySetting;

  // Returns an error text, empty on success.
  static std::string Load(const std::string& path, DevSettings& out);
};

}  // namespace gmdev
