#pragma once
// game/screens/SuccessWordsElement.h — a word of praise that pops up, stays a second and shrinks
// away: "Great", "Excellent", "Perfect", "Amazing" or "VeryGood", each as likely.
//
// A new shot cuts the running one short without its callbacks.
//
// JSON: { "type": "SuccessWordsElement", "successWord": "@word" }
#include <array>
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace Game::Scripts {

class SuccessWordsElement : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr float GrowDuration = 0.5f;
  static constexpr float StayDuration = 1.0f;
  static constexpr float ShrinkDuration = 0.5f;
  static constexpr std::array<std::string_view, 5> SuccessWords{"Great", "Excellent", "Perfect", "Amazing", "VeryGood"};

  void ShootRandomWord(Action onStartAction = {}, Action onCompleteAction = {});
  engine::Text* Word() const { return _successWord.Get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;

 private:
  void ShrinkOut(Action onCompleteAction);

  engine::Ref<engine::Text> _successWord;
  engine::TweenHandle _successWordTween;
};

}  // namespace Game::Scripts
