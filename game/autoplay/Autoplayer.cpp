#include "game/autoplay/Autoplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace Game::Scripts {

bool VisibleScreenCentre(engine::GameObject& object, glm::vec2& centre) {
  if (!object.ActiveInHierarchy()) return false;
  const auto corners = engine::UiLayout::Of(object).ScreenCorners();
  centre = (corners[0] + corners[2]) * 0.5f;
  // Covered by something else (a popup, the cover of a level change): not tappable now.
  for (engine::GameObject* hit = engine::EventSystem::RaycastTopmost(centre); hit != nullptr; hit = hit->Parent())
    if (hit == &object) return true;
  return false;
}

void Autoplayer::Update() {
  _finger.Tick(engine::Time::UnscaledDeltaTime());
  if (_finger.IsBusy()) return;
  _thinkLeft -= engine::Time::UnscaledDeltaTime();
  if (_thinkLeft > 0) return;
  // Most urgent first: a menu or panel waiting for an answer, then the room, then the run.
  if (DecideSellOrKeep() || TapButton("ClaimButton") || PlayRoom() || PlayRun()) _thinkLeft = ThinkSeconds;
}

void Autoplayer::Tap(glm::vec2 point) {
  _finger.Tap(point);
  ++_taps;
}

bool Autoplayer::TapButton(std::string_view objectName) {
  for (engine::Button* button : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
    glm::vec2 centre;
    if (button->GetGameObject().Name() != objectName || !button->IsInteractable()) continue;
    if (!VisibleScreenCentre(button->GetGameObject(), centre)) continue;
    Tap(centre);
    return true;
  }
  return false;
}

bool Autoplayer::DecideSellOrKeep() { return false; }

bool Autoplayer::PlayRoom() { return false; }

bool Autoplayer::PlayRun() { return false; }

}  // namespace Game::Scripts
