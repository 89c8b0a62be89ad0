#pragma once
// engine/render/Mesh.h — triangle geometry: the primitive shapes and simple authored meshes.
//
// Primitives follow the sizes phone engines use, so authored scenes look the same: a unit box and
// sphere (diameter 1), cylinder and capsule 2 high with radius 0.5, a 10 × 10 plane facing +Y and
// a unit quad in XY facing -Z (towards a default camera).
//
// Triangles wind counter-clockwise about their outward normal (right-hand rule); the renderer
// culls back faces accordingly. Authored meshes follow the same rule.
//
// Authored file (assets/Meshes/<Name>.json):
//   { "positions": [[x,y,z], ...], "normals": [[x,y,z], ...] (optional, computed when absent),
//     "uvs": [[u,v], ...] (optional), "indices": [i0, i1, i2, ...] }
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
  };

  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // "Box" (or "Cube"), "Sphere", "Cylinder", "Capsule", "Plane", "Quad"; nullptr for another name.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  // Authored mesh from "Meshes/Name" (".json" added); nullptr with *error naming the file.
  static std::shared_ptr<Mesh> Load(std::string_view resourcePath, std::string* error);
  static std::shared_ptr<Mesh> FromJson(const std::string& text, const std::string& file, std::string* error);

  const std::string& Name() const { return _name; }
  const std::vector<Vertex>& Vertices() const { return _vertices; }
  const std::vector<std::uint32_t>& Indices() const { return _indices; }
  glm::vec3 BoundsCenter() const { return _boundsCenter; }
  float BoundsRadius() const { return _boundsRadius; }

  // GL vertex array for this mesh; created on first use with the current context. The instance
  // attributes (locations 3 to 8) are pointed at instanceBuffer by the renderer per batch.
  unsigned GlVertexArray(unsigned instanceBuffer) const;

 private:
  std::string _name;
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  glm::vec3 _boundsCenter{0.0f};
  float _boundsRadius = 0;
  mutable unsigned _vao = 0, _vbo = 0, _ebo = 0;
  mutable unsigned _contextGeneration = 0;
};

}  // namespace engine
