/*
 * Gathers the components below its object and lets each one that is also a SplinePositioned set
 * its own position; the cast skips the rest.
 */
#include "game/room/MoneyPlacer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/room/SplinePositioned.h"

namespace Game::Scripts {

void MoneyPlacer::PlaceMoneys() {
  std::vector<engine::Component*> components;
  GetGameObject().GetComponentsInChildren<engine::Component>(components, true);
  for (engine::Component* component : components)
    if (auto* collectable = dynamic_cast<SplinePositioned*>(component)) collectable->SetSplinePosition();
}

}  // namespace Game::Scripts
