/*
 * Gives path collectables their placement, idle motion and trigger handling, and leaves the
 * reaction to a body to derived classes through OnBodyEntered. The lane is applied in Awake,
 * before Start reads the height that the bobbing begins from. The idle tweens loop without end, so
 * OnDisable has to kill them.
 */
#include "game/runner/BaseCollectableBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts {
namespace {

// Lanes are one unit apart on the local x axis: lane -1 gives (-1, 0.45, 0).
glm::vec3 LanePosition(int lane) {
  return glm::vec3(1, 0, 0) * static_cast<float>(lane) + glm::vec3(0, 1, 0) * BaseCollectableBehaviour::LaneHeight;
}

}  // namespace

void BaseCollectableBehaviour::ReadFields(engine::FieldReader& fields) {
  if (!fields.Has("spline"))
    fields.Fail("spline", "a collectable needs the \"@id\" of the path follower that places it");
  fields.Ref("spline", _spline);
  if (fields.Has("lane")) {
    int lane = 0;
    fields.Field("lane", lane);
    if (lane < -1 || lane > 1) fields.Fail("lane", "off the path: expected -1 (left), 0 (middle) or 1 (right)");
    _lane = lane;
  }
}

void BaseCollectableBehaviour::Awake() {
  if (_lane) GetTransform().SetLocalPosition(LanePosition(*_lane));
}

void BaseCollectableBehaviour::SetSplinePosition() {
  // A random value of 0.5 lands at 0.1 + 0.4, the middle of the path. Without a follower only the
  // lane is drawn.
  if (engine::SplineFollower* follower = _spline.Get())
    follower->SetRelativePosition(0.1f + 0.8f * engine::Random::Value("Runner.Placement"));
  GetTransform().SetLocalPosition(LanePosition(engine::Random::Range("Runner.Placement", -1, 1)));
}

void BaseCollectableBehaviour::Start() {
  // The follower has done its placing by now; left enabled, it could go on moving the parent.
  if (engine::SplineFollower* follower = _spline.Get()) follower->SetEnabled(false);
  engine::Transform& transform = GetTransform();
  // MoveY works in world space, so the target is the current height plus 0.3.
  engine::tweens::MoveY(transform, transform.Position().y + BobHeight, BobDuration)
      ->SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Yoyo);
  engine::tweens::LocalRotate(transform, {0, 360, 0}, SpinDuration, engine::tweens::RotateMode::LocalAxisAdd)
      ->SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Restart);
}

void BaseCollectableBehaviour::OnDisable() { engine::tweens::Kill(&GetTransform()); }

void BaseCollectableBehaviour::OnTriggerEnter(engine::Collider& other) { OnBodyEntered(other.GetGameObject()); }

bool BaseCollectableBehaviour::IsPlayer(const engine::GameObject& other) const { return other.CompareTag(_playerTag); }

void BaseCollectableBehaviour::DestroyParent() {
  engine::GameObject& self = GetGameObject();
  // A collectable without a parent destroys its own object instead.
  engine::Runtime::Current().Destroy(self.Parent() != nullptr ? *self.Parent() : self);
}

}  // namespace Game::Scripts
