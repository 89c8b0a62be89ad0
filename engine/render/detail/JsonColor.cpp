/*
 * Reads a colour from a JSON array or a hex string. ParseColor writes its result only on success,
 * so a malformed value leaves the caller's default in place, and ReadColorField does the same for
 * an absent field.
 */
#include "engine/render/detail/JsonColor.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"

namespace engine::detail {

bool ParseColor(const nlohmann::json& value, glm::vec4& out) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha stays 1 when only three components are given.
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return false;
      c[static_cast<int>(i)] = value[i].get<float>();
    }
    out = c;
    return true;
  }
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Checked first because strtol would accept signs and spaces.
    for (std::size_t i = 1; i < s.size(); ++i)
      if (std::isxdigit(static_cast<unsigned char>(s[i])) == 0) return false;
    glm::vec4 c(1.0f);
    // "#FF8000" gives pairs FF, 80, 00, so about (1, 0.502, 0, 1).
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
      c[static_cast<int>(i)] = static_cast<float>(std::strtol(s.substr(1 + i * 2, 2).c_str(), nullptr, 16)) / 255.0f;
    out = c;
    return true;
  }
  return false;
}

void ReadColorField(FieldReader& fields, std::string_view name, glm::vec4& out) {
  const nlohmann::json* value = fields.Raw(name);
  if (value != nullptr && !ParseColor(*value, out))
    fields.Fail(name, "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"");
}

}  // namespace engine::detail
