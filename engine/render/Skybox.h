#pragma once
// engine/render/Skybox.h — a camera's own sky, overriding RenderSettings::Skybox() for it.
//
// JSON: { "type": "Skybox", "material": { "shader": "Sky", "topColor": ..., "horizonColor": ...,
//         "bottomColor": ..., "exponent": 1 } }  or "material": "Materials/Sky"
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Material;

class Skybox : public Component {
 public:
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  void ReadFields(FieldReader& fields) override;

 private:
  std::shared_ptr<Material> _material;
};

}  // namespace engine
