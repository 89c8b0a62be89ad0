// One frame of a run, without rendering: the character running and steering along a curved path
// past 40 collectables (boxes, money, obstacles) that bob and spin, with its animation and rig, and
// the physics world stepping their trigger volumes and delivering the contacts.
// One iteration is one frame of game logic; a 60 fps frame has 16.7 ms for everything.
// Goal: under 1 ms (Release), a small share of that budget, so logic never eats into the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/SplineFollower.h"
#include "game/flow/GameFlowComponents.h"
#include "game/room/InputController.h"
#include "game/room/InventoryController.h"
#include "game/room/RoomComponents.h"
#include "game/runner/RunnerComponents.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"

namespace {

namespace S = Game::Scripts;
using nlohmann::json;

// Shared by the spacing in Collectable, the loop in Level and the collider check in
// BM_RunnerFrame, so a new count carries through to all three.
constexpr int Collectables = 40;

// Nests two objects: the outer slot only holds a SplineFollower that places it along the path, and
// its child body carries the behaviour, the trigger box and the model.
json Collectable(int i) {
  const std::string id = fmt::format("slot{}", i);
  // Slots run from 0.05 to 0.9275 of the path: slot 0 gives 0.05, slot 20 gives 0.5, slot 39 gives
  // 0.9275. Starting from the double 0.9 keeps i / Collectables from being an integer division.
  const double relative = 0.05 + 0.9 * i / Collectables;
  // The same remainder picks lane and kind, so boxes get lane -1 and money lane 0.
  const int lane = i % 3 - 1;
  json component;
  switch (i % 3) {
    case 0: component = {{"type", "BoxCollectable"}, {"itemDb", "Items/Catalogue"}}; break;
    case 1: component = {{"type", "MoneyCollectable"}, {"moneyAmount", 10}}; break;
    default: component = {{"type", "ObstacleBehaviour"}, {"moneyDamage", 10}}; break;
  }
  // Obstacles get neither key. For the others, "@" plus the id names the slot's own follower: slot
  // 4 writes "@slot4", matching the "id" returned below.
  if (i % 3 != 2) {
    component["spline"] = "@" + id;
    component["lane"] = lane;
  }
  json trigger = {{"type", "Collider"}, {"shape", "Box"}, {"size", {1.2, 1.2, 1.2}}, {"isTrigger", true}};
  json body = {{"name", "Collectable"},
               {"components", {component, trigger}},
               {"children", json::array({{{"template", "Templates/Runner/MoneyModel"}}})}};
  // json::array is spelled out because a one-element brace list can collapse into the element
  // itself instead of making an array.
  return {{"name", id},
          {"id", id},
          {"components", {{{"type", "SplineFollower"}, {"path", "@path"}, {"relativePosition", relative}}}},
          {"children", json::array({body})}};
}

json Level() {
  json run = json::array();
  for (int i = 0; i < Collectables; ++i) run.push_back(Collectable(i));
  // Player, Focus and Camera are children of PlayerPath, so its follower carries all three along
  // the spline. References such as "@focus" name ids declared further down in the same tree, so
  // renaming an id means changing every "@" use, including those in Collectable. The player's
  // capsule is centred at 0.9, half its height of 1.8, which puts its bottom at the object's
  // origin.
  return {
      {"name", "Level"},
      {"components", {{{"type", "BwLevelBehaviour"}}}},
      {"children",
       {{{"name", "Room"},
         {"components",
          {{{"type", "RoomBoxLocationController"}},
           {{"type", "InventoryController"}, {"itemDataSo", "Items/Catalogue"}}}}},
        {{"name", "Path"},
         {"id", "path"},
         {"components",
          {{{"type", "SplinePath"},
            {"points", {{0, 0, 0}, {0, 0, 40}, {20, 2, 100}, {-15, 0, 180}, {10, 3, 260}, {0, 0, 330}}}}}}},
        {{"name", "PlayerPath"},
         {"id", "playerPath"},
         {"components",
          {{{"type", "SplineFollower"}, {"path", "@path"}},
           {{"type", "SplineMovementController"},
            {"player", "@player"},
            {"focusPoint", "@focus"},
            {"rig", "@character"}}}},
         {"children",
          {{{"name", "Player"},
            {"id", "player"},
            {"tag", "Player"},
            {"components",
             {{{"type", "RunnerPlayerBehaviour"}, {"movementController", "@playerPath"}},
              {{"type", "Collider"},
               {"shape", "Capsule"},
               {"radius", 0.35},
               {"height", 1.8},
               {"center", {0, 0.9, 0}},
               {"isTrigger", true}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}},
            {"children", {{{"name", "Character"}, {"id", "character"}, {"template", "Templates/Runner/Character"}}}}},
           {{"name", "Focus"},
            {"id", "focus"},
            {"position", {0, 1.2, 6}},
            {"components", {{{"type", "FocusPointBehaviour"}}}}},
           {{"name", "Camera"}, {"components", {{{"type", "LookAtBehaviour"}, {"lookAtTarget", "@focus"}}}}}}}},
        {{"name", "Run"}, {"children", run}}}}};
}

// Inside this namespace the struct hides the game's own Game namespace from here on, which is why
// the code below reaches that namespace through the alias S, declared earlier.
struct Game {
  Game() {
    engine::log::SetStderrEnabled(false);
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterSplineComponents();
    S::RegisterGameFlowComponents();
    S::RegisterRoomComponents();
    S::RegisterRunnerComponents();
    // The in-memory store keeps the run's stats out of any settings file; the store it replaces is
    // held for the destructor to put back.
    previous = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    S::PlayerData::Stats() = S::PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(S::PlayerData::Stats());
    // The environment variable wins over the path built into the binary.
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source != nullptr ? source : BW_BENCH_SOURCE_DIR) + "/assets");
  }
  ~Game() { engine::SetSettings(std::move(previous)); }

  // A fresh level with the character already running.
  void Start() {
    // The old level goes before the new one is built, so two never exist side by side.
    if (level != nullptr) runtime.DestroyImmediate(*level);
    level = engine::Assets::Instantiate(engine::Template{"bench.json", Level()}, nullptr, nullptr);
    if (level == nullptr) return;
    // This pointer belongs to the current level and has to be fetched again after each rebuild.
    follower = level->Find("PlayerPath")->GetComponent<engine::SplineFollower>();
    runtime.Step(1.0 / 60);
    S::InventoryController::Instance()->AddMoney(1000);  // boxes on the way are bought
    engine::SignalTestHook::Raise(S::InputController::PointerDown(), {0.5f, 0.5f});
  }

  std::unique_ptr<engine::SettingsStore> previous;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject* level = nullptr;
  engine::SplineFollower* follower = nullptr;
};

void BM_RunnerFrame(benchmark::State& state) {
  Game game;
  game.Start();
  // 40 collectable triggers plus the player's capsule make 41 colliders at least. A smaller scene
  // would give a flattering time, so the benchmark stops with an error instead.
  if (game.level == nullptr || game.runtime.FindObjectsOfType<engine::Collider>().size() < Collectables + 1) {
    state.SkipWithError("the level did not build with its collectables and the character");
    return;
  }
  // Drives the steering: a drag every fourth frame, ten with +0.002 and ten with -0.002 in each 80
  // frames, so the sideways input cancels out over a cycle. It keeps counting across restarts.
  int frame = 0;
  for (auto _ : state) {
    // A sideways drag every few frames, as a player steers.
    if (++frame % 4 == 0)
      engine::SignalTestHook::Raise(S::InputController::ScaledDragging(), {0.5f, 0.5f, 0},
                                    {(frame % 80 < 40 ? 0.002f : -0.002f), 0, 0});
    game.runtime.Step(1.0 / 60);
    // 0.97 lies beyond the last slot at 0.9275, so the follower has passed every collectable
    // before the level is rebuilt. The rebuild happens with the timer paused, leaving only frames
    // in the result.
    if (game.follower->RelativePosition() >= 0.97f) {
      state.PauseTiming();
      game.Start();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
