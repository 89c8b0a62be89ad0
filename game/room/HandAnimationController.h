#pragma once
// game/room/HandAnimationController.h — one hand's animator: fires the trigger of a HandAnimType
// when the hand has an animator (on its object or below it), and does nothing otherwise.
//
// JSON: { "type": "HandAnimationController", "animator": "@anim" (optional) }
#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "game/room/HandAnimType.h"

namespace Game::Scripts {

class HandAnimationController : public engine::Component {
 public:
  void PlayAnimation(HandAnimType type) {
    if (_animator.Get() == nullptr) _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(HandAnimTypeName(type));
  }

  void ReadFields(engine::FieldReader& fields) override { fields.Ref("animator", _animator); }

 private:
  engine::Ref<engine::Animator> _animator;
};

}  // namespace Game::Scripts
