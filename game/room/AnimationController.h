#pragma once
// game/room/AnimationController.h — the player's body animator: records the current animation
// and fires its trigger (the runner plays Run, the end of the run Idle).
//
// JSON: { "type": "AnimationController", "animator": "@body" (optional; the first animator below) }
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"

namespace Game::Scripts {

enum class AnimationType { Idle = 0, Run = 1 };

inline std::string_view AnimationTypeName(AnimationType type) { return type == AnimationType::Run ? "Run" : "Idle"; }

class AnimationController : public engine::Component {
 public:
  engine::Animator* Animator() {
    if (_animator.Get() == nullptr) _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    return _animator.Get();
  }
  AnimationType CurrentAnimType() const { return _currentAnimType; }

  void PlayAnimation(AnimationType type) {
    _currentAnimType = type;
    if (engine::Animator* animator = Animator()) animator->SetTrigger(AnimationTypeName(type));
  }

  void ReadFields(engine::FieldReader& fields) override { fields.Ref("animator", _animator); }

 private:
  engine::Ref<engine::Animator> _animator;
  AnimationType _currentAnimType = AnimationType::Idle;
};

}  // namespace Game::Scripts
