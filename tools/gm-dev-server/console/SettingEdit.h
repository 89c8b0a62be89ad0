#pragma once
// A typed edit of one handed-out setting, checked before it is stored.
//
// The value arrives as text and must parse as its type: int (a whole number in the 32-bit range
// the game's RemoteInt reads), float (a finite number within the 32-bit float range), bool
// ("true" or "false"), string (any text) or array (a JSON array). Game settings are the fields of
// a fixed record, so only existing keys can change there, and only with the type they have;
// remote settings may gain keys and change type, as a hosted console allows.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gm-dev-server/LiveSettings.h"

namespace gmdev {

struct SettingEdit {
  SettingsSection section = SettingsSection::Remote;
  std::string key;
  std::string type;   // "int", "float", "bool", "string" or "array"
  std::string value;  // the value as typed

  // Reads {"section": "remote"|"game", "key", "type", "value"}; an error text when a part is bad.
  static std::optional<SettingEdit> FromJson(const nlohmann::json& body, std::string& error);
  // The value as JSON of its type, or an error text that says what was expected.
  std::optional<nlohmann::json> Parse(std::string& error) const;
  // Checks the edit against the settings as they are now and stores it. Returns an error text,
  // empty on success.
  std::string ApplyTo(LiveSettings& settings) const;

  // "int", "float", "bool", "string", "array" or "object" (not editable) for a stored value.
  static std::string TypeOf(const nlohmann::json& value);
};

}  // namespace gmdev
