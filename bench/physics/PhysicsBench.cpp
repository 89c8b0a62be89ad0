// The fixture room (assets/Scenes/PhysicsRoom.json: 18 boxes, 30 foam pieces, floor, walls and a
// shelf): one fixed step while everything falls and settles, while it rests awake (the room's
// settle window after a box leaves), and once it sleeps; and 1,000 tap rays from the camera.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"

namespace {

constexpr float Step = 0.02f;

struct Room {
  Room() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetResolution(540, 960);
    engine::Assets::SetRoot(std::string(BW_SOURCE_DIR) + "/assets");
    std::string error;
    if (!engine::Assets::LoadScene("Scenes/PhysicsRoom", &error)) throw std::runtime_error(error);
    runtime.StepFrames(1, 0);  // Start and the first sync, without a step
  }
  engine::PhysicsWorld& World() { return runtime.Service<engine::PhysicsWorld>(); }
  void Settle() {
    for (int i = 0; i < 300; ++i) World().Simulate(Step);
  }
  void WakeAll() {
    for (engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>()) body->WakeUp();
  }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

// Steps 0 to 75 (1.5 s) after the drop: the busiest part, averaged per step.
void BM_RoomStepWhileFalling(benchmark::State& state) {
  constexpr int steps = 75;
  for (auto _ : state) {
    auto room = std::make_unique<Room>();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) room->World().Simulate(Step);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / steps);
  }
}
BENCHMARK(BM_RoomStepWhileFalling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RoomStepAwakeAtRest(benchmark::State& state) {
  Room room;
  room.Settle();
  for (auto _ : state) {
    room.WakeAll();
    room.World().Simulate(Step);
  }
  state.counters["bodies"] = static_cast<double>(room.World().BodyCount());
}
BENCHMARK(BM_RoomStepAwakeAtRest)->Unit(benchmark::kMillisecond);

void BM_RoomStepAsleep(benchmark::State& state) {
  Room room;
  room.Settle();
  for (auto _ : state) room.World().Simulate(Step);
}
BENCHMARK(BM_RoomStepAsleep)->Unit(benchmark::kMillisecond);

// 1,000 rays from the camera through a 40 × 25 grid of screen points, as taps would cast them.
void BM_Raycast1000(benchmark::State& state) {
  Room room;
  room.Settle();
  const engine::Camera& camera = *engine::Camera::Main();
  std::vector<engine::Ray> rays;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x)
      rays.push_back(camera.ScreenPointToRay(
          glm::vec2((static_cast<float>(x) + 0.5f) * 540 / 40, (static_cast<float>(y) + 0.5f) * 960 / 25)));
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const engine::Ray& ray : rays) hits += room.World().Raycast(ray).has_value() ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond);

}  // namespace
