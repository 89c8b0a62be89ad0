#pragma once
// game/room/FloatingTextSpawnController.h — puts short floating messages ("No place on the
// shelf") on the in-game screen, at its centre or beside a point of the world.
//
// Texts go under the in-game panel's view, so they show above the room and go away with the
// panel. Without a panel manager that knows "InGamePanel" (a scene that plays the room on its
// own) they go under this component's object, which then must sit on a canvas.
//
// JSON: { "type": "FloatingTextSpawnController", "floatingTextTemplate": "Templates/Room/FloatingText" }
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Game::Scripts {

class FloatingTextElement;

class FloatingTextSpawnController : public TarvoUtils::SingletonBehaviour<FloatingTextSpawnController> {
 public:
  void Initialize();
  FloatingTextElement* SpawnFloatingText(const std::string& text, float size, const glm::vec4& color);
  FloatingTextElement* SpawnFloatingText(const std::string& text, const glm::vec3& worldPosition,
                                         const glm::vec2& screenSpaceOffset, float size, const glm::vec4& color);

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override { Initialize(); }

 private:
  FloatingTextElement* Build(const std::string& text, float size, const glm::vec4& color);
  engine::GameObject* Target();

  std::string _floatingTextTemplate;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::GameObject> _targetCanvas;
};

}  // namespace Game::Scripts
