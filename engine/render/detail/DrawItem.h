#pragma once
// engine/render/detail/DrawItem.h — one thing to draw in a camera pass, as the scene hands it to
// the frame builder: a mesh instance with its shading. Plain data, so frames build without GL.
#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::detail {

// Per-instance attributes as the shaders read them (locations 3 to 8).
struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 uvRect{0, 0, 1, 1};  // offset xy, scale zw applied to the mesh's uvs
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;  // null: plain colour
  ShaderKind shader = ShaderKind::Lit;
  bool transparent = false;
  bool twoSided = false;  // sprites, text and particles are seen from both sides
  Instance instance;
};

// What a drawable sees of the camera it is drawn for (particles face it).
struct ViewInfo {
  glm::vec3 position{0.0f};
  glm::mat4 rotation{1.0f};  // camera orientation as a matrix
};

class DrawSink {
 public:
  virtual ~DrawSink() = default;
  virtual void Add(const DrawItem& item) = 0;
};

// Components that put something in the 3D frame join ActiveSet<Drawable> while enabled.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Collect(const ViewInfo& view, DrawSink& sink) const = 0;
};

}  // namespace engine::detail
