#pragma once
// game/runner/MoneyCollectable.h — money by the path: pays on every entry of the character's body
// until it has shrunk away (there is no touched flag: a second pass while it shrinks pays again).
//
// JSON: { "type": "MoneyCollectable", "spline": "@parent", "lane": 1, "moneyAmount": 10,
//         "lootParticle": "@sparkle" (optional) }
#include "game/runner/BaseCollectableBehaviour.h"

namespace engine {
class ParticleSystem;
}

namespace Game::Scripts {

class MoneyCollectable : public BaseCollectableBehaviour {
 public:
  static constexpr float ShrinkDuration = 0.3f;
  static constexpr float RemoveDelay = 1.7f;  // real seconds after shrinking, so the loot effect can finish

  void OnBodyEntered(engine::GameObject& other) override;
  int MoneyAmount() const { return _moneyAmount; }

  void ReadFields(engine::FieldReader& fields) override;

 private:
  int _moneyAmount = 0;
  engine::Ref<engine::ParticleSystem> _lootParticle;
};

}  // namespace Game::Scripts
