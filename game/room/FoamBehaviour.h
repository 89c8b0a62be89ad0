#pragma once
// game/room/FoamBehaviour.h — one piece of packing foam: bursts upward when the box opens and is
// gone seven seconds later.
//
// The piece carries its own Rigidbody, kinematic while it sits in the box. A second after the
// burst begins it goes dynamic and gets an upward impulse of 1 to 5 (a whole number), and from
// then on it passes through its own box, whose solid collider it starts inside.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

namespace Game::Scripts {

class FoamBehaviour : public engine::Component {
 public:
  static constexpr float BurstDelay = 1.0f;  // real seconds
  static constexpr float Lifetime = 7.0f;
  static constexpr int MinImpulse = 1;  // whole numbers, both inclusive
  static constexpr int MaxImpulse = 5;

  void AddForce();

  // Taken when the piece wakes; a piece in foam that never went active looks it up.
  engine::Rigidbody* Rigidbody() const;

 protected:
  void Awake() override;

 private:
  void Burst();

  engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace Game::Scripts
