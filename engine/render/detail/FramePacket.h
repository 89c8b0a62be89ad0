#pragma once
// engine/render/detail/FramePacket.h — one frame of the 3D scene as plain data: per camera, the
// batches of mesh instances to draw, in order. Built on the CPU (FrameBuilder), drawn by GL
// (SceneRenderer), so building can be tested and measured without a context.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/detail/DrawItem.h"

namespace engine::detail {

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;
  ShaderKind shader = ShaderKind::Lit;
  bool transparent = false;
  bool twoSided = false;
  unsigned first = 0;  // into FramePacket::instances
  unsigned count = 0;
};

struct SkyGradient {
  glm::vec4 top{0.0f}, horizon{0.0f}, bottom{0.0f};
  float exponent = 1;
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  CameraClearFlags clear = CameraClearFlags::Skybox;
  glm::vec4 background{0.0f};
  bool hasSky = false;
  SkyGradient sky;
  std::vector<DrawBatch> batches;  // opaque first, then transparent back to front
};

struct FramePacket {
  std::vector<Instance> instances;
  std::vector<CameraPass> passes;
  bool hasLight = false;
  glm::vec3 lightDirection{0, -1, 0};  // where the light travels
  glm::vec3 lightColor{1.0f};          // colour times intensity
  glm::vec3 ambient{0.4f};
};

}  // namespace engine::detail
