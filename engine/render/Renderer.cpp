#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/render/detail/ActiveSet.h"

namespace engine {

Renderer::Renderer() : _material(std::make_shared<Material>()) {}

void Renderer::SetMaterial(const Material& material) { _material = std::make_shared<Material>(material); }

void Renderer::ReadFields(FieldReader& fields) { ReadMaterialField(fields); }

void Renderer::ReadMaterialField(FieldReader& fields) {
  const nlohmann::json* value = fields.Raw("material");
  if (value == nullptr) return;
  std::string error;
  std::shared_ptr<Material> material;
  if (value->is_string()) {
    // A missing or broken material file shows magenta, so the object stays visible and the
    // mistake obvious; the level itself still loads.
    material = Material::Load(value->get<std::string>(), &error);
    if (!material) {
      log::Error(error + "; showing magenta instead");
      material = Material::Magenta();
    }
  } else {
    material = Material::FromJson(*value, fields.File(), &error);
    if (!material) fields.Fail("material", error);
  }
  SetMaterial(*material);
}

void Renderer::OnEnable() { detail::ActiveSet<detail::Drawable>::Add(this); }
void Renderer::OnDisable() { detail::ActiveSet<detail::Drawable>::Remove(this); }

}  // namespace engine
