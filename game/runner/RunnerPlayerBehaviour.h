#pragma once
// game/runner/RunnerPlayerBehaviour.h — the runner's character: watches for the end of the run
// and hands the level over to the room.
//
// Its object is the body that steers sideways and carries the "Player" trigger volume. The first
// touch removes the tutorial hint. When a volume tagged "RunnerEnd" enters, the character is set
// down in the level (off the path), the movement stops, RunnerEnded is raised, the hands take over
// (the character's own HandController, or the one of the level's room),
// the boxes bought on the way are placed in the room and the character idles; a second later the
// level either shows the look-around hint (boxes to open) or completes.
//
// JSON: { "type": "RunnerPlayerBehaviour", "movementController": "@playerPath" }
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsHandlers.h"

namespace Game::Scripts {

class SplineMovementController;

class RunnerPlayerBehaviour : public engine::Component, public engine::ITriggerEnterHandler {
 public:
  static constexpr const char* RunnerEndTag = "RunnerEnd";
  static constexpr const char* LookAroundHint = "Drag to look around";
  static constexpr float HandOverDelay = 1.0f;  // real seconds from the end trigger to the hint or completion

  static engine::Sink<> RunnerEnded();  // LevelEvents::RunnerEnded, which the room and the screens hear

  void OnTriggerEnter(engine::Collider& other) override;
  // A body entered the character's trigger volume (what the physics world reports, by its object).
  void OnBodyEntered(engine::GameObject& other);

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override { SubscribePointerDown(); }
  void OnDisable() override { _pointerDown.Reset(); }

 private:
  void SubscribePointerDown();
  void OnPointerDown();
  void EndRun();
  void AfterHandOver();

  engine::Ref<SplineMovementController> _movementController;
  std::string _runnerEndTag = RunnerEndTag;
  engine::Connection _pointerDown;
};

}  // namespace Game::Scripts
