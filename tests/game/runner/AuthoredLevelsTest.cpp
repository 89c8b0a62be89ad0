/*
 * Takes the level list out of the main scene's JSON and instantiates those levels one after
 * another in the same runtime. The fixture registers the component types and points the asset root
 * at the source tree first, because the levels are read from the real asset folder. The test then
 * measures each level's path against its running speed, counts what lies along it and looks for an
 * end trigger and a large enough room. A level is destroyed before the next is built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/UiComponents.h"
#include "game/flow/GameFlowComponents.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/RoomComponents.h"
#include "game/runner/BoxCollectable.h"
#include "game/runner/BwLevelBehaviour.h"
#include "game/runner/MoneyCollectable.h"
#include "game/runner/ObstacleBehaviour.h"
#include "game/runner/RunnerComponents.h"
#include "game/runner/SplineMovementController.h"
#include "game/screens/RegisterScreenComponents.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/LogCapture.h"

namespace {

namespace S = Game::Scripts;

// The shipped levels, as the main scene lists them.
struct AuthoredLevelsTest : ::testing::Test {
  AuthoredLevelsTest() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterSplineComponents();
    S::RegisterGameFlowComponents();
    S::RegisterRoomComponents();
    S::RegisterScreenComponents();
    S::RegisterRunnerComponents();
    // The tests run on an in-memory settings store; the store it replaces is kept here and put
    // back by the destructor.
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    S::PlayerData::Stats() = S::PlayerData::DefaultStats();
    VelStats::PlayerStats::Initialize(S::PlayerData::Stats());
    // Without BW_SOURCE_DIR the assets are looked for in ./assets, relative to the working
    // directory.
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    engine::Assets::ClearCache();
  }
  ~AuthoredLevelsTest() override { engine::SetSettings(std::move(previousSettings)); }

  // Reads the names from the raw JSON without instantiating the scene. The first InGameController
  // found decides, and an empty list comes back when there is none.
  static std::vector<std::string> LevelNames() {
    auto scene = engine::Assets::LoadTemplate("Scenes/Main");
    for (const auto& object : scene->root["objects"])
      for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "InGameController")
          return component["levels"].get<std::vector<std::string>>();
    return {};
  }

  // Declared before the runtime, so the capture is still alive while the runtime is being
  // destroyed.
  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(AuthoredLevelsTest, EveryListedLevelIsARunOfTwentyToSixtySecondsEndingInARoom) {
  const std::vector<std::string> names = LevelNames();
  // Also catches an empty list, with which the loop below would check nothing and pass.
  EXPECT_GE(names.size(), 8u);
  std::set<std::string> paths;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    engine::GameObject* level = engine::Assets::Instantiate("Levels/Level_" + name, nullptr, &error);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_NE(level->GetComponent<S::BwLevelBehaviour>(), nullptr);

    auto* movement = level->GetComponentInChildren<S::SplineMovementController>();
    ASSERT_NE(movement, nullptr);
    auto* follower = movement->GetGameObject().GetComponent<engine::SplineFollower>();
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(follower->Path(), nullptr);
    // Length over full speed, leaving out the easing at the start. At 8 units per second the
    // limits of 20 and 60 seconds mean a path of 160 to 480 units.
    const float seconds = follower->Path()->Length() / movement->MovementSpeed();
    EXPECT_GE(seconds, 20);
    EXPECT_LE(seconds, 60);
    // The key joins the number of points and the length: 4 points and 250.5 units give
    // "4250.500000". The insert reports false if an earlier level left the same key.
    EXPECT_TRUE(paths
                    .insert(nlohmann::json(follower->Path()->GetSpline().Points().size()).dump() +
                            std::to_string(follower->Path()->Length()))
                    .second)
        << "two levels share a path";

    std::vector<S::BoxCollectable*> boxes;
    std::vector<S::MoneyCollectable*> money;
    std::vector<S::ObstacleBehaviour*> obstacles;
    level->GetComponentsInChildren(boxes);
    level->GetComponentsInChildren(money);
    level->GetComponentsInChildren(obstacles);
    EXPECT_GE(boxes.size(), 3u);
    EXPECT_GE(money.size(), 5u);
    EXPECT_GE(obstacles.size(), 2u);

    bool hasEnd = false;
    // Looks only at direct children of the level that hold a "Trigger" with the RunnerEnd tag, and
    // stops at the first one.
    for (std::size_t i = 0; i < level->ChildCount() && !hasEnd; ++i)
      hasEnd = level->Child(i).Find("Trigger") != nullptr && level->Child(i).Find("Trigger")->CompareTag("RunnerEnd");
    EXPECT_TRUE(hasEnd);
    auto* room = level->GetComponentInChildren<S::RoomBoxLocationController>();
    ASSERT_NE(room, nullptr);
    // A player may buy each box on the way, so the room needs a place for all of them.
    EXPECT_GE(room->GetBoxCapacity(), static_cast<int>(boxes.size()));
    runtime.DestroyImmediate(*level);
  }
}

}  // namespace
