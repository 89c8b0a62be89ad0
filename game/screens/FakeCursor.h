#pragma once
// game/screens/FakeCursor.h — replaces the system pointer by switchable pointer images, for
// screen recordings on desktop.
//
// Each frame the object follows the pointer; K selects the previous image, L the next (both wrap)
// and Space switches between the fake and the system pointer. The keyboard and the system pointer
// belong to the window layer, which installs the two hooks below; without them (headless, phones)
// no key is ever pressed and the system pointer is left alone.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Game::Scripts {

class FakeCursor : public engine::Component {
 public:
  enum class Key { K, L, Space };
  using KeyPressedHook = std::function<bool(Key)>;  // pressed this frame
  using SystemCursorHook = std::function<void(bool visible)>;
  static KeyPressedHook& KeyPressed();
  static SystemCursorHook& SetSystemCursorVisible();

  struct FrameInput {
    glm::vec2 pointer{0.0f};
    bool previous = false;  // K
    bool next = false;      // L
    bool toggle = false;    // Space
  };

  void SetCursors(std::vector<engine::GameObject*> cursors) { _cursors = std::move(cursors); }
  int currentCursor = 0;
  bool IsFakeShown() const { return _enabled; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // One frame's work with the given input (Update() feeds it from the engine).
  void Step(const FrameInput& input);

 private:
  void ShowOnlyCurrent();
  void SetCurrentActive(bool active);
  static void ShowSystemCursor(bool visible);

  std::vector<engine::GameObject*> _cursors;
  bool _enabled = false;
};

}  // namespace Game::Scripts
