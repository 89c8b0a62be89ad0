/*
 * Turns a console request into a checked settings change in two stages. FromJson checks only the
 * shape of the request: the section, three string fields and the size limits. ApplyTo then calls
 * Parse to convert the text by its type and, for game settings, compares that type with the stored
 * value before calling Set. Each failure returns an error text before Set is reached, so a refused
 * edit changes nothing.
 */
#include "tools/gm-dev-server/console/SettingEdit.h"

#include <fmt/format.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace gmdev {
namespace {

using Json = nlohmann::json;
constexpr std::size_t MaxKeyLength = 100;
constexpr std::size_t MaxValueLength = 64 * 1024;

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// Returns an empty string for a good key. Length is tested before the characters, so the message
// that quotes the key never quotes more than 100.
std::string CheckKey(const std::string& key) {
  if (key.empty()) return "the key is empty";
  if (key.size() > MaxKeyLength) return fmt::format("the key is longer than {0} characters", MaxKeyLength);
  for (char c : key) {
    if (!IsKeyCharacter(c)) return fmt::format("the key '{0}' may hold only letters, digits, '_', '.' and '-'", key);
  }
  return {};
}

// from_chars skips no spaces and takes no leading '+', and the end check refuses trailing text, so
// " 5", "+5" and "5x" all fail. Parsing into 64 bits first lets 3000000000 be read and then
// refused by the range test.
std::optional<Json> ParseInt(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return Json(value);
}

// from_chars also accepts "inf" and "nan", which JSON numbers cannot hold, hence the isfinite
// test. 1e39 fits a double but exceeds FLT_MAX (about 3.4e38), so it is refused too. "5" becomes
// 5.0, which TypeOf still reports as float.
std::optional<Json> ParseFloat(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return Json(value);
}

std::optional<Json> ParseBool(const std::string& text) {
  if (text == "true") return Json(true);
  if (text == "false") return Json(false);
  return std::nullopt;
}

std::optional<Json> ParseArray(const std::string& text) {
  // The false argument turns exceptions off: malformed text gives a discarded value, tested below,
  // instead of a throw.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_array()) return std::nullopt;
  return value;
}

// The last line stands for array: Parse asks only after a known type has failed, and string cannot
// fail.
const char* Expected(const std::string& type) {
  if (type == "int") return "a whole number from -2147483648 to 2147483647";
  if (type == "float") return "a finite number such as 1.5 (32-bit float range)";
  if (type == "bool") return "true or false";
  return "a JSON array such as [1, 2, 3]";
}

// body must already be an object, because value() throws on other JSON types. A missing section
// becomes null, which matches neither name.
std::optional<SettingsSection> SectionOf(const Json& body) {
  const Json& section = body.value("section", Json());
  if (section == "remote") return SettingsSection::Remote;
  if (section == "game") return SettingsSection::Game;
  return std::nullopt;
}

}  // namespace

std::optional<SettingEdit> SettingEdit::FromJson(const Json& body, std::string& error) {
  if (!body.is_object()) {
    error = "the request body must be a JSON object";
    return std::nullopt;
  }
  SettingEdit edit;
  auto section = SectionOf(body);
  if (!section) {
    error = "section must be \"remote\" or \"game\"";
    return std::nullopt;
  }
  edit.section = *section;
  // Each name is paired with a pointer to its field in edit, so one loop checks and fills all
  // three. An unknown type passes here and is refused in Parse.
  for (auto [name, field] :
       {std::pair{"key", &edit.key}, std::pair{"type", &edit.type}, std::pair{"value", &edit.value}}) {
    auto found = body.find(name);
    if (found == body.end() || !found->is_string()) {
      error = fmt::format("{0} must be a string", name);
      return std::nullopt;
    }
    *field = found->get<std::string>();
  }
  // CheckKey returns an empty text for a good key, so this also clears whatever error held before.
  error = CheckKey(edit.key);
  if (error.empty() && edit.value.size() > MaxValueLength)
    error = fmt::format("the value is longer than {0} bytes", MaxValueLength);
  if (!error.empty()) return std::nullopt;
  return edit;
}

std::optional<Json> SettingEdit::Parse(std::string& error) const {
  std::optional<Json> parsed;
  if (type == "string") return Json(value);
  if (type == "int") parsed = ParseInt(value);
  else if (type == "float") parsed = ParseFloat(value);
  else if (type == "bool") parsed = ParseBool(value);
  else if (type == "array") parsed = ParseArray(value);
  else {
    error = fmt::format("unknown type '{0}' (int, float, bool, string or array)", type);
    return std::nullopt;
  }
  if (!parsed) error = fmt::format("{0}: '{1}' is not {2}", key, value, Expected(type));
  return parsed;
}

std::string SettingEdit::ApplyTo(LiveSettings& settings) const {
  std::string error;
  std::optional<Json> parsed = Parse(error);
  if (!parsed) return error;
  if (section == SettingsSection::Game) {
    // found points into this local copy, so it must stay alive until the type comparison is done.
    const Json current = settings.Snapshot().gameSettings;
    auto found = current.find(key);
    if (found == current.end()) return fmt::format("'{0}' is not a game setting", key);
    // The stored JSON form decides: a game setting held as 2 is an int, so a float edit of "2.0"
    // is refused. Null and object values are reported as "object", which Parse never accepts, so
    // they cannot be edited.
    if (TypeOf(*found) != type) {
      return fmt::format("game setting {0} is a {1}; the game cannot read it as a {2}", key, TypeOf(*found), type);
    }
  }
  settings.Set(section, key, std::move(*parsed));
  return {};
}

std::string SettingEdit::TypeOf(const Json& value) {
  if (value.is_boolean()) return "bool";
  if (value.is_number_integer()) return "int";
  if (value.is_number_float()) return "float";
  if (value.is_string()) return "string";
  if (value.is_array()) return "array";
  return "object";
}

}  // namespace gmdev
