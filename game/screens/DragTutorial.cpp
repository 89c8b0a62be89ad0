/*
 * Moves the hand image along the authored points in an endless loop and finishes the tutorial on
 * the first drag. Animate places the hand, lets the base class do its part, subscribes to the drag
 * and then builds the loop.
 */
#include "game/screens/DragTutorial.h"

#include <glm/glm.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/room/InputController.h"

namespace Game::Scripts {

void DragTutorial::ReadFields(engine::FieldReader& fields) {
  TutorialBase::ReadFields(fields);
  fields.RefList("pathTransforms", _pathTransforms);
}

void DragTutorial::Animate(OnComplete onComplete, const std::string& text, float /*speedMultiplier*/) {
  std::vector<glm::vec3> path;
  for (const auto& point : _pathTransforms)
    if (engine::GameObject* object = point.Get()) path.push_back(object->GetTransform().Position());
  engine::RectTransform* hand = HandImage();
  if (hand != nullptr && !path.empty()) hand->GetTransform().SetPosition(path.front());

  // The base gets a fixed speed of 1, so the caller's multiplier has no effect on this hint.
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);

  _gestureSubscription.Reset();
  if (InputController::Exists()) {
    engine::Ref<DragTutorial> self(this);
    _gestureSubscription = engine::Connect(InputController::DragBegin(), [self](glm::vec3 /*press*/) {
      if (DragTutorial* hint = self.Get()) {
        // Released before OnFinish, so one drag finishes the hint once.
        hint->_gestureSubscription.Reset();
        hint->OnFinish();
      }
    });
  }

  // Checked after the subscription, so a hint without a hand or a path of two points still ends on
  // a drag.
  if (hand == nullptr || path.size() < 2) return;
  // The whole path takes one second however many points it has, each segment an equal share.
  const float segment = 1.0f / static_cast<float>(path.size() - 1);
  engine::SequenceHandle sequence = engine::tweens::MakeSequence();
  // The hand already stands on the first point, so the moves begin at index 1; three points give
  // two moves of 0.5 s.
  for (std::size_t i = 1; i < path.size(); ++i) {
    engine::TweenHandle move = engine::tweens::Move(hand->GetTransform(), path[i], segment);
    move->SetEase(engine::Ease::Linear);
    sequence->Append(move);
  }
  sequence->SetTarget(&hand->GetTransform());
  sequence->SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace Game::Scripts
