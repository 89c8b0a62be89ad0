#pragma once
// Test helpers: a virtual-clock runtime with the rendering components registered, and a quick way
// to put objects in it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"

namespace render_test {

struct SceneFixture {
  SceneFixture(int width = 540, int height = 960) {
    engine::RegisterRenderComponents();
    engine::Screen::SetSize(width, height);
    engine::Screen::SetResolution(width, height);
  }
  engine::GameObject& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                           glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject& object = runtime.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    return object;
  }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

}  // namespace render_test
