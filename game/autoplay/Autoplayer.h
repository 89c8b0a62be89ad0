#pragma once
// game/autoplay/Autoplayer.h — a built-in player for --autoplay, soaks and end-to-end tests.
//
// It plays as a person does, through the same input path: it looks at what is on screen (which
// buttons are up, where the runner and the boxes are) and answers with taps and drags of a
// virtual finger, never by calling into game objects. Level after level: steer the run toward
// affordable boxes and money and around obstacles, tap boxes in the room, cut them open, sell or
// keep what comes out (keep while the shelf has room), and take the reward.
//
// Its choices draw from the run's "autoplay" random stream, so --seed fixes them too, and a
// recording of an autoplayed run replays without the autoplayer.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/autoplay/VirtualFinger.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Game::Scripts {

class BoxBehaviour;

class Autoplayer : public engine::Component {
 public:
  static constexpr float ThinkSeconds = 0.35f;  // between one decision and the next, like a person

  const VirtualFinger& Finger() const { return _finger; }
  int Taps() const { return _taps; }

 protected:
  void Update() override;

 private:
  bool TapButton(std::string_view objectName);
  bool PlayRun();
  bool PlayRoom();
  bool DecideSellOrKeep();
  void Tap(glm::vec2 point);

  enum class Decision { None, Sell, Keep };

  VirtualFinger _finger;
  Decision _decision = Decision::None;  // for the sell-or-keep menu on screen
  float _thinkLeft = 1.0f;              // a moment to look at the first screen
  int _taps = 0;
};

// The centre of a UI object on screen, when it is shown and the topmost thing there.
bool VisibleScreenCentre(engine::GameObject& object, glm::vec2& centre);
// A closed box a player could tap now, and where: on the screen and the first thing under the
// finger there. Null when none can be tapped from this view.
BoxBehaviour* TappableBox(const engine::Camera& camera, glm::vec2& screen);

}  // namespace Game::Scripts
