/*
 * Pays the player on contact, plays the loot effect and then removes the collectable in two timed
 * steps. Payment comes first and doesn't depend on the effect or the animation.
 */
#include "game/runner/MoneyCollectable.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"
#include "game/room/InventoryController.h"

namespace Game::Scripts {

void MoneyCollectable::ReadFields(engine::FieldReader& fields) {
  BaseCollectableBehaviour::ReadFields(fields);
  fields.Field("moneyAmount", _moneyAmount);
  if (_moneyAmount < 0) fields.Fail("moneyAmount", "expected an amount of 0 or more");
  fields.Ref("lootParticle", _lootParticle);
}

void MoneyCollectable::OnBodyEntered(engine::GameObject& other) {
  if (!IsPlayer(other)) return;
  if (InventoryController* inventory = InventoryController::Instance()) inventory->AddMoney(_moneyAmount);
  if (engine::ParticleSystem* particles = _lootParticle.Get()) {
    particles->Play();
    // Beside the shrinking collectable, so the effect keeps its size.
    particles->GetGameObject().SetParent(GetGameObject().Parent(), true);
  }
  engine::Ref<MoneyCollectable> self(this);
  // Removal comes about 2 s after contact: 0.3 s of shrinking, then 1.7 s of waiting. The wait
  // uses unscaled time, so a slowed or paused game clock doesn't prolong it. Both callbacks hold a
  // reference that turns null if the collectable is destroyed earlier.
  engine::tweens::Scale(GetTransform(), 0.0f, ShrinkDuration)->OnComplete([self] {
    TarvoCoroutine::CoroutineController::DoAfterGivenTime(
        RemoveDelay,
        [self] {
          if (MoneyCollectable* money = self.Get()) money->DestroyParent();
        },
        std::nullopt, TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
  });
}

}  // namespace Game::Scripts
