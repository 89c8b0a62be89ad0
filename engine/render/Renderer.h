#pragma once
// engine/render/Renderer.h — the base of components that show a surface with a material.
//
// Game code finds renderers below an object (GetComponentsInChildren<Renderer>) to flash, tint or
// hide them without caring whether they draw a mesh or a sprite. Each renderer owns its material,
// so tweening one renderer's colour never changes another's.
//
// JSON (shared by every renderer): "material": "Materials/Name" or an inline material object
// (see Material.h).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/detail/DrawItem.h"

namespace engine {

class Renderer : public Component, public detail::Drawable {
 public:
  Renderer();
  // Never null; a renderer starts with a white lit material.
  Material& GetMaterial() const { return *_material; }
  const std::shared_ptr<Material>& GetMaterialPtr() const { return _material; }
  // Takes its own copy, so later changes to the source do not show here.
  void SetMaterial(const Material& material);

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The shared "material" field; renderers with another default shading call it from ReadFields.
  void ReadMaterialField(FieldReader& fields);

 private:
  std::shared_ptr<Material> _material;
};

}  // namespace engine
