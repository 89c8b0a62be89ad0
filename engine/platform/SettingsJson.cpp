#include "engine/platform/SettingsJson.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

// Widening the float directly would print its exact binary value; going through the float's own
// shortest text keeps the dump readable and still round-trips to the same float.
double ReadableDouble(float value) {
  const std::string text = fmt::format("{}", value);
  return std::strtod(text.c_str(), nullptr);
}

nlohmann::json ToJson(const SettingValue& value) {
  switch (KindOfValue(value)) {
    case SettingKind::Int: return std::get<std::int32_t>(value);
    case SettingKind::Long: return std::get<std::int64_t>(value);
    case SettingKind::Float: {
      const float f = std::get<float>(value);
      if (!std::isfinite(f)) return nullptr;
      return ReadableDouble(f);
    }
    case SettingKind::Bool: return std::get<bool>(value);
    case SettingKind::String: return std::get<std::string>(value);
  }
  return nullptr;
}

}  // namespace

nlohmann::json ToJson(const std::vector<SettingsEntry>& entries) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& entry : entries) object[entry.key] = ToJson(entry.value);
  return object;
}

std::string ToJsonText(const std::vector<SettingsEntry>& entries, int indent) {
  return ToJson(entries).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
