/*
 * Runs a foam piece on two timers that AddForce starts together: one calls Burst after BurstDelay,
 * the other destroys the object after Lifetime. At normal speed the piece therefore flies for
 * about 7 - 1 = 6 seconds. Both callbacks hold their target through a Ref, because the box may
 * take the piece with it first.
 */
#include "game/room/FoamBehaviour.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"

namespace Game::Scripts {
namespace {

int RandomImpulse() {
  return std::uniform_int_distribution<int>(FoamBehaviour::MinImpulse,
                                            FoamBehaviour::MaxImpulse)(engine::Random::Generator("foam"));
}

// The collider of the box the piece was packed in: the nearest one above the piece.
engine::Collider* BoxColliderAbove(const engine::GameObject& piece) {
  // The search starts at the parent so that the piece's own collider is not taken for the box's.
  const engine::GameObject* parent = piece.Parent();
  return parent != nullptr ? parent->GetComponentInParent<engine::Collider>() : nullptr;
}

}  // namespace

void FoamBehaviour::Awake() { _rigidbody = GetGameObject().GetComponent<engine::Rigidbody>(); }

engine::Rigidbody* FoamBehaviour::Rigidbody() const {
  return _rigidbody ? _rigidbody.Get() : GetGameObject().GetComponent<engine::Rigidbody>();
}

void FoamBehaviour::AddForce() {
  // The piece may be destroyed with its box before the burst: the callback must not reach a dead component.
  engine::Ref<FoamBehaviour> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(BurstDelay, [self] {
    if (FoamBehaviour* foam = self.Get()) foam->Burst();
  });
  engine::Ref<engine::GameObject> object(&GetGameObject());
  // Counted from the AddForce call, not from the burst, and it runs even if the piece has no body
  // to push.
  engine::tweens::DelayedCall(Lifetime, [object] {
    if (engine::GameObject* piece = object.Get()) engine::Runtime::Current().Destroy(*piece);
  })->SetLink(GetGameObject());
}

void FoamBehaviour::Burst() {
  engine::Rigidbody* body = Rigidbody();
  if (body == nullptr) return;
  engine::Collider* own = body->GetCollider();
  engine::Collider* box = BoxColliderAbove(GetGameObject());
  // Must come before the body turns dynamic: the piece starts inside the box's solid collider, and
  // the contact would throw it about. Both colliders have to be in the physics world for the pair
  // to be ignored.
  if (own != nullptr && box != nullptr && own->IsInWorld() && box->IsInWorld())
    GetGameObject().GetRuntime().Service<engine::PhysicsWorld>().IgnoreCollision(*own, *box);
  body->SetIsKinematic(false);
  body->AddForce(glm::vec3(0, 1, 0) * static_cast<float>(RandomImpulse()), engine::ForceMode::Impulse);
}

}  // namespace Game::Scripts
