/*
 * Connects pointer input to two separate motions: the follower's speed along the path and the
 * body's local x across the lane. Start finds the components, offers the drag tutorial and
 * subscribes; from then on presses go to StartRunning and drags to Steer. OnEndReached and
 * OnDisable both end in UnsubscribeInput, which also matters because the input handlers capture
 * this.
 */
#include "game/runner/SplineMovementController.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Rig.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tweens.h"
#include "game/room/AnimationController.h"
#include "game/room/FocusPointBehaviour.h"
#include "game/room/InputController.h"
#include "game/screens/TutorialController.h"

namespace Game::Scripts {

void SplineMovementController::ReadFields(engine::FieldReader& fields) {
  fields.Ref("player", _player);
  fields.Ref("focusPoint", _focusPointBehaviour);
  fields.Ref("rig", _rig);
  fields.Field("inputSensitivity", _inputSensitivity);
  fields.Field("movementSpeed", _movementSpeed);
  fields.Field("moveRange", _moveRange);
  // Both checks are written as negated comparisons so that NaN fails them too. A negative range
  // would also hand std::clamp in Steer a lower bound above its upper one.
  if (!(_moveRange >= 0)) fields.Fail("moveRange", "expected a lane half width of 0 or more");
  if (!(_movementSpeed > 0)) fields.Fail("movementSpeed", "expected a running speed above 0");
}

void SplineMovementController::Start() {
  _splineController = GetGameObject().GetComponent<engine::SplineFollower>();
  _animationController = GetGameObject().GetComponentInChildren<AnimationController>(true);
  if (_splineController) {
    // Not a Connection: the event lives in the follower, which may go first when the level is torn
    // down. The handler dies with the follower and does nothing once this controller is gone.
    engine::Ref<SplineMovementController> self(this);
    _splineController->EndReached().Subscribe([self] {
      if (SplineMovementController* controller = self.Get()) controller->OnEndReached();
    });
  } else {
    engine::log::Error("SplineMovementController on \"" + GetGameObject().Name() +
                       "\" has no SplineFollower beside it");
  }

  // The tutorial callback captures this copy of the Ref instead of the controller, so it can run
  // after the controller is gone.
  engine::Ref<engine::Rig> rig = _rig;
  if (TutorialController* tutorials = TutorialController::Instance()) {
    tutorials->Play(
        TutorialType::Drag,
        [rig] {
          engine::Rig* target = rig.Get();
          if (target == nullptr) return;
          // The weight is set to 0 first, so the blend runs the whole way from 0 to 1.
          target->SetWeight(0);
          engine::tweens::To([rig] { return rig ? rig->Weight() : 0.0f; },
                             [rig](float w) {
                               if (engine::Rig* r = rig.Get()) r->SetWeight(w);
                             },
                             1.0f, RigBlendDuration)
              ->SetLink(target->GetGameObject());
        },
        StartHint, 1.0f);
  }

  _pointerDown = engine::Connect(InputController::PointerDown(), [this](glm::vec2) { StartRunning(); });
  _dragging = engine::Connect(InputController::ScaledDragging(), [this](glm::vec3, glm::vec3 delta) { Steer(delta); });
}

void SplineMovementController::StartRunning() {
  if (AnimationController* animation = _animationController.Get()) animation->PlayAnimation(AnimationType::Run);
  // The previous easing is ended first; otherwise two tweens would write the follower's speed in
  // the same frame. The new one starts from the current speed, so a press at speed 4 eases from 4
  // to 8 with the default settings.
  if (_speedTween) _speedTween->Kill();
  engine::Ref<engine::SplineFollower> follower = _splineController;
  if (!follower) return;
  _speedTween = engine::tweens::To([follower] { return follower ? follower->Speed() : 0.0f; },
                                   [follower](float speed) {
                                     if (follower) follower->SetSpeed(speed);
                                   },
                                   _movementSpeed, SpeedEaseDuration);
  _speedTween->SetLink(GetGameObject());
}

float SplineMovementController::LaneOffset() const {
  const engine::GameObject* player = _player.Get();
  return player != nullptr ? player->GetTransform().LocalPosition().x : 0.0f;
}

void SplineMovementController::Steer(glm::vec3 delta) {
  engine::GameObject* player = _player.Get();
  if (player == nullptr) return;
  engine::Transform& body = player->GetTransform();
  glm::vec3 local = body.LocalPosition();
  // With the default sensitivity of 2000, a drag delta of 0.01 in a 0.02 s frame moves the body by
  // 0.4. From x = 1.8 that would be 2.2, which the default lane cuts to 2.
  local.x = std::clamp(local.x + engine::Time::DeltaTime() * delta.x * _inputSensitivity, -_moveRange, _moveRange);
  body.SetLocalPosition(local);
  // The lean uses the drag without frame time or lane position, limited to -1..1. The same delta
  // of 0.01 gives 20 and so leans fully, and it still leans when the body is already at the lane's
  // edge.
  if (FocusPointBehaviour* focus = _focusPointBehaviour.Get())
    focus->UpdatePos(std::clamp(_inputSensitivity * delta.x, -1.0f, 1.0f));
}

void SplineMovementController::OnEndReached() {
  if (engine::SplineFollower* follower = _splineController.Get()) follower->SetEnabled(false);
  UnsubscribeInput();
}

void SplineMovementController::UnsubscribeInput() {
  _pointerDown.Reset();
  _dragging.Reset();
}

}  // namespace Game::Scripts
