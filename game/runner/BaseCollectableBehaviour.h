#pragma once
// game/runner/BaseCollectableBehaviour.h — what boxes for sale and money pick-ups share: they bob
// and spin where the level placed them, and react when the character's "Player" body runs in.
//
// Each collectable sits under a parent object of its own, which a path follower puts on the path;
// removing the collectable destroys that parent. "lane" places the collectable in the left (-1),
// middle (0) or right (1) lane, 0.45 above the path; without it, its authored position stays.
//
// JSON (shared): "spline": "@parent" (the follower that places it; required), "lane": -1 | 0 | 1
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsHandlers.h"
#include "game/room/SplinePositioned.h"

namespace engine {
class SplineFollower;
}

namespace Game::Scripts {

class BaseCollectableBehaviour : public engine::Component,
                                 public engine::ITriggerEnterHandler,
                                 public SplinePositioned {
 public:
  static constexpr const char* PlayerTag = "Player";
  static constexpr float BobHeight = 0.3f;
  static constexpr float BobDuration = 3.0f;
  static constexpr float SpinDuration = 5.0f;
  static constexpr float LaneHeight = 0.45f;

  // A level-authoring action (the room's MoneyPlacer runs it for a whole group): a random place
  // between 10 % and 90 % of the path, in a random lane.
  void SetSplinePosition() override;

  void OnTriggerEnter(engine::Collider& other) override;
  // A body entered the trigger volume (what the physics world reports, by its object).
  virtual void OnBodyEntered(engine::GameObject& other) = 0;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  bool IsPlayer(const engine::GameObject& other) const;
  // Destroys the parent object (and so this collectable) at the end of the frame.
  void DestroyParent();

  engine::Ref<engine::SplineFollower> _spline;
  std::string _playerTag = PlayerTag;

 private:
  std::optional<int> _lane;
};

}  // namespace Game::Scripts
