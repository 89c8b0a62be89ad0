/*
 * Keeps a pile of bill objects in step with money events by moving references between two stacks,
 * one of hidden bills and one of shown bills. OnEnable fills the hidden stack and subscribes; each
 * event then pops a bill from one stack, switches its object on or off and pushes it onto the
 * other. The bill shown last is therefore the first to vanish. Dropping the subscriptions in
 * OnDisable stops the pile from reacting.
 */
#include "game/room/StackMoneyController.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/room/InventoryController.h"

namespace Game::Scripts {

void StackMoneyController::ReadFields(engine::FieldReader& fields) { fields.Field("particle", _particle); }

void StackMoneyController::OnEnable() {
  _subscriptions.clear();
  _subscriptions.push_back(
      engine::Connect(InventoryController::MoneyAdded(), [this](int amount) { OnMoneyAdded(amount); }));
  _subscriptions.push_back(
      engine::Connect(InventoryController::MoneyLost(), [this](int amount) { OnMoneyLost(amount); }));
  _disabledMoneys = {};
  _enabledMoneys = {};
  std::vector<engine::Renderer*> bills;
  GetGameObject().GetComponentsInChildren<engine::Renderer>(bills, true);
  // A stack gives back its last entry first, so the reversed order puts the first bill of the
  // hierarchy on top.
  std::reverse(bills.begin(), bills.end());
  for (engine::Renderer* bill : bills) _disabledMoneys.emplace(&bill->GetGameObject());
}

void StackMoneyController::OnDisable() { _subscriptions.clear(); }

void StackMoneyController::OnMoneyAdded(int amount) {
  if (amount < MoneyPerBill) return;
  // Integer division drops the remainder and nothing carries over: 120 shows two bills, and two
  // separate gains of 49 show none.
  for (int i = 0; i < amount / MoneyPerBill; ++i) MoneyCollected();
}

void StackMoneyController::OnMoneyLost(int amount) {
  // One bill per unit lost; more than the pile holds would only spin on an empty stack.
  const int count = std::min(amount, ShownCount());
  for (int i = 0; i < count; ++i) MoneyLost();
}

// Bills destroyed in the meantime are discarded until a live one is found; with no hidden bill
// left, the call does nothing.
void StackMoneyController::MoneyCollected() {
  while (!_disabledMoneys.empty()) {
    engine::GameObject* money = _disabledMoneys.top().Get();
    _disabledMoneys.pop();
    if (money == nullptr) continue;
    Activate(money->GetTransform());
    _enabledMoneys.emplace(money);
    return;
  }
}

void StackMoneyController::MoneyLost() {
  while (!_enabledMoneys.empty()) {
    engine::GameObject* money = _enabledMoneys.top().Get();
    _enabledMoneys.pop();
    if (money == nullptr) continue;
    Deactivate(money->GetTransform());
    _disabledMoneys.emplace(money);
    return;
  }
}

void StackMoneyController::Activate(engine::Transform& money) {
  // A bill hidden and shown again within half a second may still have its old growth tween, which
  // would compete with the new one. The zero scale is set before activation so the bill doesn't
  // appear at full size first.
  engine::tweens::Kill(&money);
  money.SetLocalScale(glm::vec3(0.0f));
  money.GetGameObject().SetActive(true);
  engine::tweens::Scale(money, 1.0f, ShowDuration)->SetEase(engine::Ease::OutBack);
}

void StackMoneyController::Deactivate(engine::Transform& money) {
  money.GetGameObject().SetActive(false);
  if (_particle.empty()) return;
  std::string error;
  // The puff goes under this component's object, because a child of the bill would be inactive
  // along with it.
  engine::GameObject* puff = engine::Assets::Instantiate(_particle, &GetGameObject(), &error);
  if (puff == nullptr) {
    engine::log::Error("StackMoneyController: cannot build the bill's puff: " + error);
    return;
  }
  puff->GetTransform().SetPosition(money.Position());
  puff->GetTransform().SetRotation(money.Rotation());
  // A puff is over well within this; without it every lost unit would leave an object behind.
  engine::Ref<engine::GameObject> done(puff);
  engine::tweens::DelayedCall(PuffLifetime, [done] {
    if (engine::GameObject* object = done.Get()) engine::Runtime::Current().Destroy(*object);
  });
}

}  // namespace Game::Scripts
