#pragma once
// game/screens/TutorialBase.h — an animated hint: a hand image that shows a gesture, with a short
// text, shown until the player does the gesture (or the hint is told to finish).
//
// The finish is seen by the routine scheduler, a frame later at the earliest: only then is the hint
// hidden, the hand's tweens completed and the caller's completion run.
//
// JSON fields shared by every hint: "handImage": "@hand" (a RectTransform), "text": "@label".
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scripts {

class TutorialBase : public engine::Component {
 public:
  using OnComplete = std::function<void()>;

  // Shows the hint; an empty text keeps the one it shows already. onComplete may be empty.
  virtual void Animate(OnComplete onComplete, const std::string& text, float speedMultiplier);
  virtual void OnFinish();

  bool IsClicked() const { return _isClicked; }
  float SpeedMultiplier() const { return _speedMultiplier; }
  engine::RectTransform* HandImage() const { return _handImage.Get(); }
  engine::Text* Text() const { return _text.Get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  // Animation speeds must be positive and finite; anything else plays at normal speed.
  static float SafeSpeed(float speedMultiplier);
  // Tap and hold hints end at the player's next press; the hand then rests at restScale.
  void FinishOnNextPress(glm::vec3 restScale);
  // The player's gesture that finishes the hint; held until then, or until the next start.
  engine::Connection _gestureSubscription;

 private:
  engine::Ref<engine::RectTransform> _handImage;
  engine::Ref<engine::Text> _text;
  float _speedMultiplier = 1.0f;
  bool _isClicked = false;
};

}  // namespace Game::Scripts
