/*
 * Reads a camera's sky material from JSON, either as a resource path, where a failed load is
 * logged and leaves no material, or as an inline object, where an error fails the field.
 */
#include "engine/render/Skybox.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

void Skybox::ReadFields(FieldReader& fields) {
  const nlohmann::json* value = fields.Raw("material");
  if (value == nullptr) return;
  std::string error;
  if (value->is_string()) {
    _material = Material::Load(value->get<std::string>(), &error);
    if (!_material) log::Error(error + "; the camera clears to its background colour instead");
    return;
  }
  _material = Material::FromJson(*value, fields.File(), &error);
  if (!_material) fields.Fail("material", error);
}

}  // namespace engine
