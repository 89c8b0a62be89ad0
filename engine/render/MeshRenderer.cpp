/*
 * Pairs a mesh with the renderer's material and submits one draw item per Collect call. The mesh
 * starts as the box and is replaced only by another non-null one, so Collect need not test for
 * null.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

MeshRenderer::MeshRenderer() : _mesh(Mesh::Primitive("Box")) {}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh) _mesh = std::move(mesh);
}

bool MeshRenderer::SetMesh(const std::string& nameOrPath) {
  // Primitive names are tried first and so win over a mesh file of the same name.
  if (auto primitive = Mesh::Primitive(nameOrPath)) {
    _mesh = std::move(primitive);
    return true;
  }
  std::string error;
  if (auto mesh = Mesh::Load(nameOrPath, &error)) {
    _mesh = std::move(mesh);
    return true;
  }
  log::Error(error + "; showing a magenta box instead");
  _mesh = Mesh::Primitive("Box");
  SetMaterial(*Material::Magenta());
  return false;
}

void MeshRenderer::ReadFields(FieldReader& fields) {
  // The material must be read before the mesh: a failed mesh load sets the magenta material, which
  // reading later would overwrite.
  ReadMaterialField(fields);
  std::string mesh;
  fields.Field("mesh", mesh);
  if (!mesh.empty()) SetMesh(mesh);
}

void MeshRenderer::Collect(const detail::ViewInfo& /*view*/, detail::DrawSink& sink) const {
  const Material& m = GetMaterial();
  detail::DrawItem item;
  item.mesh = _mesh.get();
  item.texture = m.GetTexture().get();
  // The item carries no gradient colours, so a Sky material on a mesh is drawn as plain unlit
  // colour.
  item.shader = m.Shader() == ShaderKind::Sky ? ShaderKind::Unlit : m.Shader();
  item.transparent = m.IsTransparent();
  item.instance.model = GetGameObject().GetTransform().LocalToWorldMatrix();
  item.instance.color = m.GetColor();
  sink.Add(item);
}

}  // namespace engine
