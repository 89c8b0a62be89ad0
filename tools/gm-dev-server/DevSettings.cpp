/*
 * Reads the settings file into a DevSettings and reports the first problem as text. Wrong types
 * for the two settings objects are errors, while absent ones become empty objects.
 */
#include "tools/gm-dev-server/DevSettings.h"

#include <fmt/format.h>

#include <fstream>

namespace gmdev {
namespace {

// A value of another type, such as "3" in quotes or 3.5, counts as absent.
std::optional<int> OptionalInt(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

}  // namespace

std::string DevSettings::Load(const std::string& path, DevSettings& out) {
  std::ifstream file(path);
  if (!file) return fmt::format("cannot read settings file {0}", path);
  // Parsing without exceptions: broken JSON comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fmt::format("settings file {0} is not a JSON object", path);
  for (const char* key : {"gameSettings", "remoteSettings"}) {
    if (json.contains(key) && !json[key].is_object())
      return fmt::format("settings file {0}: \"{1}\" must be an object", path, key);
  }
  out.gameSettings = json.value("gameSettings", nlohmann::json::object());
  out.remoteSettings = json.value("remoteSettings", nlohmann::json::object());
  if (auto abTest = json.find("abTest"); abTest != json.end() && abTest->is_object()) {
    out.abTestId = OptionalInt(*abTest, "abTestId");
    out.abTestGroup = OptionalInt(*abTest, "abTestGroup");
    // An id with a group of the wrong type ends here, as the group reads as absent. By now out
    // already holds the new settings objects.
    if (out.abTestId.has_value() != out.abTestGroup.has_value()) {
      return fmt::format("settings file {0}: \"abTest\" needs both abTestId and abTestGroup", path);
    }
  }
  out.qualitySetting = OptionalInt(json, "qualitySetting");
  return {};
}

}  // namespace gmdev
