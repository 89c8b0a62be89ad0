#pragma once
// engine/render/detail/JsonColor.h — colours in asset files: [r, g, b], [r, g, b, a] (0..1) or
// "#RRGGBB" / "#RRGGBBAA".
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {
class FieldReader;
}

namespace engine::detail {

bool ParseColor(const nlohmann::json& value, glm::vec4& out);
// Reads an optional colour field; a malformed one fails the load with the field named.
void ReadColorField(FieldReader& fields, std::string_view name, glm::vec4& out);

}  // namespace engine::detail
