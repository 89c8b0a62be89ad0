#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/HandController.h"
#include "game/room/RoomPicking.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "game/room/InventoryController.h"
#include "game/room/ShelfController.h"
#include "game/runner/BoxCollectable.h"
#include "game/runner/MoneyCollectable.h"
#include "game/runner/ObstacleBehaviour.h"
#include "game/runner/RunnerPlayerBehaviour.h"
#include "game/runner/SplineMovementController.h"
#include "engine/spline/SplineFollower.h"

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

bool Autoplayer::DecideSellOrKeep() {
  SellOrKeepMenuBehaviour* menu = engine::Runtime::Current().FindObjectOfType<SellOrKeepMenuBehaviour>();
  engine::GameObject* panel = menu != nullptr ? menu->Container() : nullptr;
  if (panel == nullptr || !panel->ActiveInHierarchy()) {
    _decision = Decision::None;  // the next menu gets a decision of its own
    return false;
  }
  // A person reads the menu once it has opened, then decides once: a mix of both, keeping about
  // half of what comes out while the shelf has room.
  if (panel->GetTransform().LocalScale().x < 0.98f) return false;
  if (_decision == Decision::None) {
    // A kept item picked off the shelf (the view moved under a tap) goes back where it was, as a
    // person puts back what they did not mean to pick: the autoplayer sells only what it unboxed.
    HandController* hand = engine::Runtime::Current().FindObjectOfType<HandController>();
    if (hand != nullptr && hand->SelectedBoxBehaviour() == nullptr && hand->SelectedItem() != nullptr)
      _decision = Decision::Keep;
  }
  if (_decision == Decision::None) {
    ShelfController* shelf = engine::Runtime::Current().FindObjectOfType<ShelfController>();
    const bool roomOnShelf = shelf != nullptr && shelf->HasFreePlace();
    _decision = roomOnShelf && engine::Random::Value("autoplay") < 0.5f ? Decision::Keep : Decision::Sell;
  }
  return TapButton(_decision == Decision::Keep ? "KeepButton" : "SellButton");
}

namespace {

// Where a point of the world is on screen, when it is in front of the camera and on the screen.
bool OnScreen(const engine::Camera& camera, const glm::vec3& world, glm::vec2& screen) {
  const glm::vec3 point = camera.WorldToScreenPoint(world);
  screen = glm::vec2(point);
  return point.z > 0 && screen.x > 0 && screen.y > 0 && screen.x < static_cast<float>(engine::Screen::Width()) &&
         screen.y < static_cast<float>(engine::Screen::Height());
}

}  // namespace

BoxBehaviour* TappableBox(const engine::Camera& camera, glm::vec2& screen) {
  for (BoxBehaviour* box : engine::Runtime::Current().FindObjectsOfType<BoxBehaviour>()) {
    if (box->IsOpen()) continue;
    if (!OnScreen(camera, box->GetGameObject().GetTransform().Position(), screen)) continue;
    // Aim as a person does: only where the box is the first thing under the finger, so a kept
    // item standing in front of it is never picked by mistake.
    engine::GameObject* hit = RoomPicking::Raycast(camera.ScreenPointToRay(screen));
    if (hit != nullptr && RoomPicking::Find<BoxBehaviour>(*hit) == box) return box;
  }
  return nullptr;
}

bool Autoplayer::PlayRoom() {
  engine::Runtime& runtime = engine::Runtime::Current();
  HandController* hand = runtime.FindObjectOfType<HandController>();
  engine::Camera* camera = engine::Camera::Main();
  if (hand == nullptr || !hand->IsActive() || camera == nullptr) return false;
  const glm::vec2 centre(static_cast<float>(engine::Screen::Width()) * 0.5f,
                         static_cast<float>(engine::Screen::Height()) * 0.5f);
  if (hand->IsCut()) {
    // Cutting: short downward strokes across the tape, until it gives.
    const float stroke = static_cast<float>(engine::Screen::Height()) * 0.12f;
    _finger.Drag(centre + glm::vec2(0, stroke), centre - glm::vec2(0, stroke), 0.2f);
    return true;
  }
  if (!hand->HearsTaps()) return false;  // the hands are busy with a box
  glm::vec2 screen;
  if (TappableBox(*camera, screen) != nullptr) {
    Tap(screen);
    return true;
  }
  const auto boxes = runtime.FindObjectsOfType<BoxBehaviour>();
  if (std::none_of(boxes.begin(), boxes.end(), [](BoxBehaviour* box) { return !box->IsOpen(); })) return false;
  // A box is left but none is in view: look around, the way a player drags the view.
  const float swing =
      static_cast<float>(engine::Screen::Width()) * (engine::Random::Value("autoplay") < 0.5f ? 0.25f : -0.25f);
  _finger.Drag(centre, centre + glm::vec2(swing, 0), 0.4f);
  return true;
}

namespace {

// What lies ahead on the path, seen from the runner: how far ahead and how far to the right.
struct Ahead {
  float distance = 1e9f;
  float lateral = 0;
  bool wanted = false;  // money or a box the player can pay for; otherwise something to avoid
};

Ahead NextThingAhead(const engine::Transform& path, float inventoryMoney) {
  Ahead next;
  auto consider = [&](const engine::GameObject& object, bool wanted) {
    const glm::vec3 offset = object.GetTransform().Position() - path.Position();
    const float distance = glm::dot(offset, path.Forward());
    if (distance < 1.5f || distance > 18.0f || distance >= next.distance) return;
    next = Ahead{distance, glm::dot(offset, path.Right()), wanted};
  };
  engine::Runtime& runtime = engine::Runtime::Current();
  for (MoneyCollectable* money : runtime.FindObjectsOfType<MoneyCollectable>()) consider(money->GetGameObject(), true);
  for (BoxCollectable* box : runtime.FindObjectsOfType<BoxCollectable>())
    if (!box->IsTouched() && box->Price() < inventoryMoney) consider(box->GetGameObject(), true);
  for (ObstacleBehaviour* obstacle : runtime.FindObjectsOfType<ObstacleBehaviour>())
    consider(obstacle->GetGameObject(), false);
  return next;
}

}  // namespace

bool Autoplayer::PlayRun() {
  engine::Runtime& runtime = engine::Runtime::Current();
  SplineMovementController* movement = runtime.FindObjectOfType<SplineMovementController>();
  RunnerPlayerBehaviour* runner = runtime.FindObjectOfType<RunnerPlayerBehaviour>();
  if (movement == nullptr || runner == nullptr || !movement->IsActiveAndEnabled() || movement->Follower() == nullptr)
    return false;
  const glm::vec2 centre(static_cast<float>(engine::Screen::Width()) * 0.5f,
                         static_cast<float>(engine::Screen::Height()) * 0.4f);
  if (movement->Follower()->Speed() <= 0.0f) {  // waiting for the first touch
    Tap(centre);
    return true;
  }
  InventoryController* inventory = InventoryController::Instance();
  const Ahead next =
      NextThingAhead(movement->GetTransform(), inventory != nullptr ? static_cast<float>(inventory->Money()) : 0.0f);
  if (next.distance > 1e8f) return false;
  const float x = runner->GetTransform().LocalPosition().x;
  float target = next.lateral;
  if (!next.wanted) {
    if (std::abs(next.lateral - x) > 1.1f) return false;  // already clear of it
    target = next.lateral + (next.lateral > 0 ? -1.5f : 1.5f);
  }
  target = std::clamp(target, -movement->MoveRange(), movement->MoveRange());
  if (std::abs(target - x) < 0.3f) return false;
  // A drag moves the runner by about (drag / screen width) × sensitivity × frame time.
  const float frame = std::max(engine::Time::DeltaTime(), 1.0f / 120.0f);
  const float pixels =
      (target - x) / (movement->InputSensitivity() * frame) * static_cast<float>(engine::Screen::Width());
  _finger.Drag(centre, centre + glm::vec2(pixels, 0), 0.15f);
  return true;
}

}  // namespace Game::Scripts
