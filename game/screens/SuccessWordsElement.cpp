/*
 * Shows a random word by chaining two scale tweens on one label: ShootRandomWord grows it from
 * nothing, and the end of that starts ShrinkOut, which waits, shrinks it and hides it. The
 * completion callback is handed from one to the other and runs about 0.5 + 1 + 0.5 = 2 seconds
 * after the shot. Without a label neither callback runs.
 */
#include "game/screens/SuccessWordsElement.h"

#include <random>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Game::Scripts {
namespace {

std::size_t RandomWordIndex() {
  // Both ends are included, so five words give indexes 0 to 4.
  return std::uniform_int_distribution<std::size_t>(
      0, SuccessWordsElement::SuccessWords.size() - 1)(engine::Random::Generator("success words"));
}

}  // namespace

void SuccessWordsElement::ReadFields(engine::FieldReader& fields) { fields.Ref("successWord", _successWord); }

void SuccessWordsElement::Start() {
  if (engine::Text* word = _successWord.Get()) word->GetGameObject().SetActive(false);
}

void SuccessWordsElement::ShootRandomWord(Action onStartAction, Action onCompleteAction) {
  engine::Text* word = _successWord.Get();
  if (word == nullptr) return;
  word->SetText(std::string(SuccessWords[RandomWordIndex()]));
  engine::Transform& transform = word->GetTransform();
  // Scaled to nothing before it is activated, so the word does not show at its old size first.
  transform.SetLocalScale(glm::vec3(0.0f));
  word->GetGameObject().SetActive(true);
  // The handle holds only the shrink tween. A word that is still growing is stopped through its
  // transform on the next line.
  if (_successWordTween) _successWordTween->Kill();
  engine::tweens::Kill(&transform);
  // The tween can outlive this component, so its completion goes through a reference that turns
  // null when the component is destroyed.
  engine::Ref<SuccessWordsElement> self(this);
  auto grow = engine::tweens::Scale(transform, 1.0f, GrowDuration);
  grow->SetEase(engine::Ease::OutBack).OnComplete([self, onCompleteAction] {
    if (SuccessWordsElement* element = self.Get()) element->ShrinkOut(onCompleteAction);
  });
  if (onStartAction) grow->OnStart(std::move(onStartAction));
}

void SuccessWordsElement::ShrinkOut(Action onCompleteAction) {
  engine::Text* word = _successWord.Get();
  if (word == nullptr) return;
  engine::Ref<engine::GameObject> object(&word->GetGameObject());
  // Kept so that a new shot can cancel it, also while it is still waiting out StayDuration.
  _successWordTween = engine::tweens::Scale(word->GetTransform(), 0.0f, ShrinkDuration);
  _successWordTween->SetDelay(StayDuration).SetEase(engine::Ease::InBack).OnComplete([object, onCompleteAction] {
    if (onCompleteAction) onCompleteAction();
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
  });
}

}  // namespace Game::Scripts
