#pragma once
// game/room/FoamBehaviour.h — one piece of packing foam: bursts upward when the box opens and is
// gone seven seconds later.
//
// There is no physics engine yet: "physics on" is a flag a future rigid body will follow, and the
// upward impulse is played as a short kinematic rise of the same strength.
#include "engine/core/Component.h"

namespace Game::Scripts {

class FoamBehaviour : public engine::Component {
 public:
  static constexpr float BurstDelay = 1.0f;  // real seconds
  static constexpr float Lifetime = 7.0f;

  void AddForce();

  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic) { _isKinematic = kinematic; }

 private:
  bool _isKinematic = true;
};

}  // namespace Game::Scripts
