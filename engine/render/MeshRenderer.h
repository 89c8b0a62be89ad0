#pragma once
// engine/render/MeshRenderer.h — shows a mesh (a primitive shape or an authored mesh file).
//
// JSON: { "type": "MeshRenderer", "mesh": "Box" | "Sphere" | ... | "Meshes/Crate",
//         "material": { "shader": "Lit", "color": [1, 0, 0] } }
// A mesh file that is missing or malformed logs an error naming the file and shows a magenta box.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer();
  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  // A primitive name or a mesh resource path; false (with an error logged) when it did not load.
  bool SetMesh(const std::string& nameOrPath);

  void ReadFields(FieldReader& fields) override;
  void Collect(const detail::ViewInfo& view, detail::DrawSink& sink) const override;

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
