/*
 * Enabled lights register themselves in a shared active set, and whoever needs the sun asks for
 * the front entry, which is null while none is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/ActiveSet.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {

Light* Light::Active() {
  const auto& lights = detail::ActiveSet<Light>::Items();
  return lights.empty() ? nullptr : lights.front();
}

// Normalized, so any scale left in the forward vector cannot leak into shading.
glm::vec3 Light::Direction() const { return glm::normalize(GetGameObject().GetTransform().Forward()); }

void Light::ReadFields(FieldReader& fields) {
  detail::ReadColorField(fields, "color", _color);
  fields.Field("intensity", _intensity);
}

void Light::OnEnable() { detail::ActiveSet<Light>::Add(this); }
void Light::OnDisable() { detail::ActiveSet<Light>::Remove(this); }

}  // namespace engine
