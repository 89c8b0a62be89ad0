/*
 * Holds triangle geometry on the CPU and uploads it to OpenGL on demand. Meshes come from the
 * primitive builders or from validated JSON, and both routes pass through a cache and end in the
 * constructor, which derives the bounding sphere. GlVertexArray creates the GL objects at the
 * first draw and again after the context generation changes; the destructor uses the same
 * generation to decide whether there is anything to delete.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetCache.h"
#include "engine/core/Assets.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GlContext.h"

namespace engine {
namespace {

// Tells the cache of generated primitives from the one of mesh files, whose keys may coincide.
struct PrimitiveMeshes {};

std::shared_ptr<Mesh> Make(std::string name, primitives::Geometry g) {
  return std::make_shared<Mesh>(std::move(name), std::move(g.vertices), std::move(g.indices));
}

// Accepts exactly n numbers. On failure some elements of out may already be written, so callers
// drop the whole result.
bool ReadVec(const nlohmann::json& v, float* out, int n) {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(n)) return false;
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}

bool Fail(std::string* error, const std::string& file, const std::string& message) {
  if (error != nullptr) *error = fmt::format("Mesh '{}': {}", file, message);
  return false;
}

// Smooth normals: each vertex sums the normals of the triangles that use its index. Vertices at
// the same position but with different indices stay separate, which keeps hard edges hard. The
// indices must already be range-checked.
void ComputeNormals(std::vector<Mesh::Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  for (auto& v : vertices) v.normal = glm::vec3(0);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Mesh::Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    // Left unnormalized on purpose: the cross product's length is twice the triangle's area, so
    // larger faces weigh more in the sum.
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  // A vertex that no triangle uses, or whose normals cancel out, would divide by zero when
  // normalized; it gets +Y instead.
  for (auto& v : vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : _name(std::move(name)), _vertices(std::move(vertices)), _indices(std::move(indices)) {
  // An empty mesh keeps a zero centre and radius.
  if (_vertices.empty()) return;
  glm::vec3 lo = _vertices[0].position, hi = lo;
  for (const Vertex& v : _vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  _boundsCenter = (lo + hi) * 0.5f;
  // The radius reaches to the farthest vertex, not to the corner of the box, which gives a tighter
  // sphere. The primitive cylinder gets sqrt(0.25 + 1), about 1.12, where its box corner would
  // give about 1.22.
  for (const Vertex& v : _vertices) _boundsRadius = std::max(_boundsRadius, glm::length(v.position - _boundsCenter));
}

Mesh::~Mesh() {
  // GL names mean something only in the context that made them. After a context change the same
  // numbers could belong to other objects, so nothing is deleted then.
  if (_vao == 0 || _contextGeneration != detail::GlContextGeneration()) return;
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ebo);
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  std::string key(name);
  // The alias is resolved before the cache lookup, so both names share one mesh, whose Name() is
  // "Box".
  if (key == "Cube") key = "Box";
  AssetCache<Mesh, PrimitiveMeshes>* cache = AssetCache<Mesh, PrimitiveMeshes>::Current();
  if (cache != nullptr)
    if (auto cached = cache->Find(key)) return cached;
  std::shared_ptr<Mesh> mesh;
  if (key == "Box") mesh = Make(key, primitives::Box());
  else if (key == "Sphere") mesh = Make(key, primitives::Sphere());
  else if (key == "Cylinder") mesh = Make(key, primitives::Cylinder());
  else if (key == "Capsule") mesh = Make(key, primitives::Capsule());
  else if (key == "Plane") mesh = Make(key, primitives::Plane());
  else if (key == "Quad") mesh = Make(key, primitives::Quad());
  else return nullptr;
  if (cache != nullptr) cache->Store(key, mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(std::string_view resourcePath, std::string* error) {
  const std::string key(resourcePath);
  AssetCache<Mesh>* cache = AssetCache<Mesh>::Current();
  if (cache != nullptr)
    if (auto cached = cache->Find(key)) return cached;
  const std::string file = Assets::PathOf(resourcePath);
  std::ifstream in(file);
  if (!in) {
    Fail(error, file, "file not found");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto mesh = FromJson(text.str(), file, error);
  if (mesh && cache != nullptr) cache->Store(key, mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, const std::string& file, std::string* error) {
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  // The object check must come before the value() calls below, which throw on any other JSON type.
  if (root.is_discarded() || !root.is_object()) return Fail(error, file, "not a JSON object"), nullptr;
  // A missing key becomes an empty array and is then caught by the emptiness checks below.
  const auto& positions = root.value("positions", nlohmann::json::array());
  const auto& indices = root.value("indices", nlohmann::json::array());
  if (!positions.is_array() || positions.empty())
    return Fail(error, file, "\"positions\" must be a non-empty array"), nullptr;
  if (!indices.is_array() || indices.empty() || indices.size() % 3 != 0)
    return Fail(error, file, "\"indices\" must hold whole triangles (a multiple of 3)"), nullptr;
  // Defaults for the optional lists: normal +Y and uv (0, 0).
  std::vector<Vertex> vertices(positions.size(), Vertex{glm::vec3(0), glm::vec3(0, 1, 0), glm::vec2(0)});
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (!ReadVec(positions[i], &vertices[i].position[0], 3))
      return Fail(error, file, fmt::format("/positions/{} is not [x, y, z]", i)), nullptr;
  const bool hasNormals = root.contains("normals");
  for (const char* key : {"normals", "uvs"}) {
    if (!root.contains(key)) continue;
    const auto& list = root[key];
    if (!list.is_array() || list.size() != positions.size())
      return Fail(error, file, fmt::format("\"{}\" must have one entry per position", key)), nullptr;
    const bool normals = std::string_view(key) == "normals";
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Authored normals are stored as written, without being normalized.
      const bool ok = normals ? ReadVec(list[i], &vertices[i].normal[0], 3) : ReadVec(list[i], &vertices[i].uv[0], 2);
      if (!ok) return Fail(error, file, fmt::format("/{}/{} is malformed", key, i)), nullptr;
    }
  }
  std::vector<std::uint32_t> ids(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // The unsigned test rejects negative and fractional numbers. The range is compared in 64 bits
    // before narrowing, since 4294967296 would otherwise wrap to index 0. With 3 positions, 2
    // passes and 3 fails.
    if (!indices[i].is_number_unsigned() || indices[i].get<std::uint64_t>() >= positions.size())
      return Fail(error, file, fmt::format("/indices/{} is not an index below {}", i, positions.size())), nullptr;
    ids[i] = indices[i].get<std::uint32_t>();
  }
  // Runs last because it needs final positions and indices already known to be in range.
  if (!hasNormals) ComputeNormals(vertices, ids);
  return std::make_shared<Mesh>(file, std::move(vertices), std::move(ids));
}

// Returns 0 when there is no context. The buffers are filled once per context generation, and
// instanceBuffer matters only on the call that builds the array.
unsigned Mesh::GlVertexArray(unsigned instanceBuffer) const {
  const unsigned generation = detail::GlContextGeneration();
  if (generation == 0) return 0;
  if (_vao != 0 && _contextGeneration == generation) return _vao;
  // Names from an earlier context are simply overwritten, because they went away with that
  // context.
  _contextGeneration = generation;
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ebo);
  // The vertex array must be bound first: it records the element buffer binding and the attribute
  // setup that follow.
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
               _indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // Locations 0, 1 and 2 are position, normal and uv, interleaved in Vertex; the shaders' input
  // locations must match.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint i = 3; i <= 8; ++i) {
    glEnableVertexAttribArray(i);
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    glVertexAttribDivisor(i, 1);
  }
  // Unbound so that later element buffer bindings do not alter this array.
  glBindVertexArray(0);
  return _vao;
}

}  // namespace engine
