/*
 * Keeps the sky material and ambient colour in one function-local static, built on first use. The
 * getters return references into it, so a later set shows through them; the sky starts null.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {
namespace {
struct Settings {
  std::shared_ptr<Material> skybox;
  glm::vec4 ambient{0.42f, 0.45f, 0.50f, 1.0f};
};
Settings& State() {
  static Settings settings;
  return settings;
}
}  // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() { return State().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { State().skybox = std::move(material); }
const glm::vec4& RenderSettings::AmbientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(const glm::vec4& color) { State().ambient = color; }

}  // namespace engine
