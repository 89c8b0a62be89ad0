#pragma once
// game/room/StackMoneyController.h — the pile of bills beside the player: a bill appears for every
// full 50 earned and one vanishes, with a puff, for every unit of money lost.
//
// Every renderer below the component is one bill, authored hidden; the first in hierarchy order is
// shown first. The pile starts empty each time it is enabled and follows the inventory's money
// events from then on: it never shows the stored balance.
//
// JSON: { "type": "StackMoneyController", "particle": "Templates/Room/BillPuff" }
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Game::Scripts {

class StackMoneyController : public engine::Component {
 public:
  static constexpr int MoneyPerBill = 50;
  static constexpr float ShowDuration = 0.5f;
  static constexpr float PuffLifetime = 2.0f;

  void MoneyCollected();
  void MoneyLost();

  int ShownCount() const { return static_cast<int>(_enabledMoneys.size()); }
  int HiddenCount() const { return static_cast<int>(_disabledMoneys.size()); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMoneyAdded(int amount);
  void OnMoneyLost(int amount);
  void Activate(engine::Transform& money);
  void Deactivate(engine::Transform& money);

  std::string _particle;  // template of the puff
  std::stack<engine::Ref<engine::GameObject>> _disabledMoneys;
  std::stack<engine::Ref<engine::GameObject>> _enabledMoneys;
  std::vector<engine::Connection> _subscriptions;
};

}  // namespace Game::Scripts
