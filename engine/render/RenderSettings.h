#pragma once
// engine/render/RenderSettings.h — scene-wide look: the sky material and the ambient light.
//
// Levels swap the sky when they start (SetSkybox); a camera with a Skybox component of its own
// shows that one instead. Without any sky material, cameras clear to their background colour.
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Material;

class RenderSettings {
 public:
  static const std::shared_ptr<Material>& Skybox();
  static void SetSkybox(std::shared_ptr<Material> material);
  static const glm::vec4& AmbientLight();
  static void SetAmbientLight(const glm::vec4& color);
};

}  // namespace engine
