/*
 * Supplies the level, the pointers into it and the time stepping that the runner tests share. A
 * test calls BuildLevel first, which parses the JSON, applies an optional edit, instantiates the
 * result and runs one frame; Find, Inventory and the cached pointers depend on that level. After
 * that, time passes only when a test steps the runtime, usually through Seconds.
 */
#pragma once
// Runner tests: one small level built from JSON on the room fixture (catalogue, settings store,
// virtual clock): a straight-then-curving 60-unit path, the character on its follower, a room with
// two box places, a box for sale, money and an obstacle along the way, and the end trigger.
// Contacts are played by calling the components' OnBodyEntered with the character's object, or, with
// WithPhysics, come from the physics world as the character runs through trigger volumes.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/SplineFollower.h"
#include "game/room/InventoryController.h"
#include "game/runner/BwLevelBehaviour.h"
#include "game/runner/RunnerComponents.h"
#include "game/runner/RunnerPlayerBehaviour.h"
#include "game/runner/SplineMovementController.h"
#include "tests/game/room/RoomFixture.h"

namespace runner_test {

namespace S = Game::Scripts;

// A value starting with "@" refers to the object with that id, which may come later in the text.
// The order of the top-level children matters, because WithPhysics and the broken-level tests
// address them by index: 0 Room, 1 Path, 2 PlayerPath, 3 BoxSlot, 4 MoneySlot, 5 ObstacleSlot, 6
// EndSlot. The relative positions 0.3, 0.5, 0.6 and 0.97 set the order in which a run meets the
// box, the money, the obstacle and the end.
inline constexpr const char* LevelJson = R"({
  "name": "Level", "components": [{"type": "BwLevelBehaviour"}],
  "children": [
    {"name": "Room", "position": [0, 0, 70],
     "components": [{"type": "RoomBoxLocationController", "boxLocations": ["@place1", "@place2"]},
                    {"type": "InventoryController", "itemDataSo": "Items/Catalogue"}],
     "children": [{"name": "Place1", "id": "place1", "components": [{"type": "LocationBehaviour"}]},
                  {"name": "Place2", "id": "place2", "position": [2, 0, 0], "components": [{"type": "LocationBehaviour"}]},
                  {"name": "Hands", "components": [{"type": "HandController"}]}]},
    {"name": "Path", "id": "path", "components": [{"type": "SplinePath", "points": [[0, 0, 0], [0, 0, 20], [6, 1, 40], [0, 0, 60]]}]},
    {"name": "PlayerPath", "id": "playerPath",
     "components": [{"type": "SplineFollower", "path": "@path"},
                    {"type": "SplineMovementController", "player": "@player", "focusPoint": "@focus", "rig": "@figure"}],
     "children": [
       {"name": "Player", "id": "player", "tag": "Player",
        "components": [{"type": "RunnerPlayerBehaviour", "movementController": "@playerPath"}],
        "children": [{"name": "Figure", "id": "figure",
                      "components": [{"type": "AnimationController"},
                                     {"type": "Animator", "defaultClip": "Idle", "clips": [
                                       {"name": "Idle", "loop": true, "duration": 1, "tracks": [{"property": "position", "keys": [[0, 0, 0, 0]]}]},
                                       {"name": "Run", "loop": true, "duration": 1, "tracks": [{"property": "position", "keys": [[0, 0, 0.1, 0]]}]}]},
                                     {"type": "Rig", "weight": 0}]}]},
       {"name": "Focus", "id": "focus", "position": [0, 1, 4], "components": [{"type": "FocusPointBehaviour"}]}]},
    {"name": "BoxSlot", "id": "boxSlot", "components": [{"type": "SplineFollower", "path": "@path", "relativePosition": 0.3}],
     "children": [{"name": "Box", "components": [{"type": "BoxCollectable", "spline": "@boxSlot", "lane": -1,
                     "itemDb": "Items/Catalogue", "priceText": "@label", "background": "@labelBack"}]},
                  {"name": "Label", "id": "label", "components": [{"type": "TextMesh"}]},
                  {"name": "LabelBack", "id": "labelBack", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]}]},
    {"name": "MoneySlot", "id": "moneySlot", "components": [{"type": "SplineFollower", "path": "@path", "relativePosition": 0.5}],
     "children": [{"name": "Money", "components": [{"type": "MoneyCollectable", "spline": "@moneySlot", "lane": 1, "moneyAmount": 25}]}]},
    {"name": "ObstacleSlot", "components": [{"type": "SplineFollower", "path": "@path", "relativePosition": 0.6}],
     "children": [{"name": "Barrier", "components": [{"type": "ObstacleBehaviour", "moneyDamage": 15}]}]},
    {"name": "EndSlot", "components": [{"type": "SplineFollower", "path": "@path", "relativePosition": 0.97}],
     "children": [{"name": "End", "tag": "RunnerEnd"}]}
  ]})";

// Trigger volumes on the character (with a kinematic body), the collectables and the end, and
// everything in the middle lane, where the character runs.
inline void WithPhysics(nlohmann::json& level) {
  auto trigger = [](nlohmann::json size) {
    return nlohmann::json{{"type", "Collider"}, {"shape", "Box"}, {"size", size}, {"isTrigger", true}};
  };
  // These are references, so the additions below change the level's own JSON and not a copy.
  nlohmann::json& children = level["children"];
  nlohmann::json& player = children[2]["children"][0]["components"];
  player.push_back({{"type", "Collider"},
                    {"shape", "Capsule"},
                    {"radius", 0.35},
                    {"height", 1.8},
                    {"center", {0, 0.9, 0}},
                    {"isTrigger", true}});
  // Kinematic and without gravity: the follower moves the character, and the body is there for the
  // contacts.
  player.push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
  // The box, money and obstacle slots; in each of them the first child carries the collectable or
  // the barrier.
  for (int slot : {3, 4, 5}) {
    nlohmann::json& components = children[slot]["children"][0]["components"];
    components.push_back(trigger({1.2, 1.2, 1.2}));
    // The collider was appended, so index 0 is still the collectable's own component. The box
    // moves from lane -1 and the money from lane 1 to the middle, while the barrier has no lane
    // and is left as it is.
    if (components[0].contains("lane")) components[0]["lane"] = 0;
  }
  // The end object has no components yet, so this creates the list. A width of 6 covers the whole
  // steering range of -2 to 2.
  children[6]["children"][0]["components"] = nlohmann::json::array({trigger({6, 3, 1})});
}

struct RunnerFixture : room_testing::RoomFixture {
  RunnerFixture() {
    // The JSON names components by type, so the types have to be registered before BuildLevel
    // instantiates it.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterSplineComponents();
    S::RegisterRunnerComponents();
    LoadStats();
  }

  // Builds the level (with `edit` applied to its JSON first) and runs its first frame.
  engine::GameObject* BuildLevel(const std::function<void(nlohmann::json&)>& edit = {}, std::string* error = nullptr) {
    // Parsed anew on each call, so one test case's edit does not carry over into the next level.
    nlohmann::json root = nlohmann::json::parse(LevelJson);
    if (edit) edit(root);
    // This name appears in the error text when the level is refused, and the broken-level test
    // looks for it there.
    engine::Template source{"level.json", root};
    level = engine::Assets::Instantiate(source, nullptr, error);
    // A refused level leaves `level` null and the reason in `error`. The other pointers keep their
    // earlier values, so they must not be used after a failed build.
    if (level == nullptr) return nullptr;
    player = level->Find("PlayerPath/Player");
    movement = level->Find("PlayerPath")->GetComponent<S::SplineMovementController>();
    follower = level->Find("PlayerPath")->GetComponent<engine::SplineFollower>();
    runner = player->GetComponent<S::RunnerPlayerBehaviour>();
    runtime.Step(1.0 / 60);  // Start of everything
    return level;
  }
  // The controller sits on the level's Room object, so a level has to exist before this is called.
  S::InventoryController& Inventory() const { return *S::InventoryController::Instance(); }
  template <class T>
  T* Find(const std::string& path) const {
    // The path is relative to the level's root and leaves out the root's own name. A path that
    // leads nowhere gives null.
    engine::GameObject* object = level->Find(path);
    return object == nullptr ? nullptr : object->GetComponent<T>();
  }
  void Seconds(double seconds, double frame = 1.0 / 60) {
    // Rounds to the nearest whole frame, since the division may land just below it: 0.95 s at 1/60
    // is 57 frames, and plain truncation of 56.999 would give 56.
    runtime.StepFrames(static_cast<int>(seconds / frame + 0.5), frame);
  }

  // Plain pointers into the current level, owning nothing. They go stale when the level is
  // destroyed, until the next successful BuildLevel sets them again.
  engine::GameObject* level = nullptr;
  engine::GameObject* player = nullptr;
  S::SplineMovementController* movement = nullptr;
  engine::SplineFollower* follower = nullptr;
  S::RunnerPlayerBehaviour* runner = nullptr;
};

}  // namespace runner_test
