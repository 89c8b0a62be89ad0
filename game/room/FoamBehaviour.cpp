#include "game/room/FoamBehaviour.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"

namespace Game::Scripts {
namespace {

int RandomImpulse() {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, 5)(generator);
}

// How far a unit of upward impulse lifts a piece while there is no physics engine to fly it.
constexpr float RisePerImpulse = 0.1f;
constexpr float RiseDuration = 0.5f;

}  // namespace

void FoamBehaviour::AddForce() {
  // The piece may be destroyed with its box before the burst: the callback must not reach a dead component.
  engine::Ref<FoamBehaviour> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(BurstDelay, [self] {
    FoamBehaviour* foam = self.Get();
    if (foam == nullptr) return;
    foam->SetKinematic(false);
    engine::Transform& transform = foam->GetTransform();
    engine::tweens::Move(transform, transform.Position() + glm::vec3(0, RisePerImpulse * static_cast<float>(RandomImpulse()), 0),
                         RiseDuration);
  });
  engine::Ref<engine::GameObject> object(&GetGameObject());
  engine::tweens::DelayedCall(Lifetime, [object] {
    if (engine::GameObject* piece = object.Get()) engine::Runtime::Current().Destroy(*piece);
  })->SetLink(GetGameObject());
}

}  // namespace Game::Scripts
