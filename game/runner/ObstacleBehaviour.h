#pragma once
// game/runner/ObstacleBehaviour.h — something in the way on the path: every entry of the
// character's body costs money (running through twice costs twice).
//
// JSON: { "type": "ObstacleBehaviour", "moneyDamage": 15 }
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsHandlers.h"

namespace Game::Scripts {

class ObstacleBehaviour : public engine::Component, public engine::ITriggerEnterHandler {
 public:
  static constexpr const char* PlayerTag = "Player";

  void OnTriggerEnter(engine::Collider& other) override;
  void OnBodyEntered(engine::GameObject& other);
  int MoneyDamage() const { return _moneyDamage; }

  void ReadFields(engine::FieldReader& fields) override;

 private:
  int _moneyDamage = 0;
  std::string _playerTag = PlayerTag;
};

}  // namespace Game::Scripts
