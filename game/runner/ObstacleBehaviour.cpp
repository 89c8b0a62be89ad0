/*
 * Takes money from the inventory whenever a body with the player's tag enters the trigger. The
 * physics callback only passes the object on to OnBodyEntered, which keeps no memory of earlier
 * hits.
 */
#include "game/runner/ObstacleBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/room/InventoryController.h"

namespace Game::Scripts {

void ObstacleBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Field("moneyDamage", _moneyDamage);
  if (_moneyDamage < 0) fields.Fail("moneyDamage", "expected a damage of 0 or more");
}

void ObstacleBehaviour::OnTriggerEnter(engine::Collider& other) { OnBodyEntered(other.GetGameObject()); }

void ObstacleBehaviour::OnBodyEntered(engine::GameObject& other) {
  if (!other.CompareTag(_playerTag)) return;
  // Without an inventory instance the hit costs nothing.
  if (InventoryController* inventory = InventoryController::Instance()) inventory->RemoveMoney(_moneyDamage);
}

}  // namespace Game::Scripts
