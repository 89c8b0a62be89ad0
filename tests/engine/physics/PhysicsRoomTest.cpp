// The shared fixture room (assets/Scenes/PhysicsRoom.json): eighteen boxes and thirty foam pieces
// dropped into a room with a floor, walls and a shelf.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_testing::PhysicsFixture;

// The base constructor runs first, so the runtime exists and the component types are registered
// before the scene loads here.
struct PhysicsRoomTest : PhysicsFixture {
  PhysicsRoomTest() {
    const char* source = std::getenv("BW_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    engine::Assets::SetRoot(std::string(source) + "/assets");
    // The tap test's on-screen bounds repeat these numbers, so change them together.
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetResolution(540, 960);
    std::string error;
    EXPECT_TRUE(engine::Assets::LoadScene("Scenes/PhysicsRoom", &error)) << error;
  }
  // The asset root is static and outlives the test, so it goes back to the relative default.
  ~PhysicsRoomTest() override { engine::Assets::SetRoot("assets"); }

  std::vector<engine::Rigidbody*> Bodies() const { return runtime.FindObjectsOfType<engine::Rigidbody>(); }
};

TEST_F(PhysicsRoomTest, EveryBoxAndFoamPieceComesToRestInsideTheRoom) {
  // Eighteen boxes plus thirty foam pieces. ASSERT stops here on a wrong count, since the later
  // checks would say little about a half-loaded room.
  ASSERT_EQ(Bodies().size(), 48u);
  // Six seconds are 300 fixed steps of 0.02, time for the pile to settle.
  Run(6);
  int boxes = 0, onShelf = 0;
  for (engine::Rigidbody* body : Bodies()) {
    SCOPED_TRACE(body->GetGameObject().Name());
    const glm::vec3 p = body->GetTransform().Position();
    EXPECT_GT(p.y, 0.0f) << "above the floor";
    EXPECT_LT(std::abs(p.x), 3.0f) << "between the walls";
    EXPECT_LT(p.z, 3.0f) << "in front of the back wall";
    EXPECT_LT(glm::length(body->Velocity()), 0.05f) << "at rest";
    if (body->GetGameObject().CompareTag("Box")) {
      ++boxes;
      EXPECT_GT(p.y, 0.2f) << "a box stands on something";
      // A box centre above 1.3 counts as lying on the shelf.
      onShelf += p.y > 1.3f ? 1 : 0;
    }
  }
  EXPECT_EQ(boxes, 18);
  EXPECT_GE(onShelf, 4) << "most of the boxes dropped over the shelf land on it";
}

TEST_F(PhysicsRoomTest, DebugDrawingOutlinesCollidersAndMarksContactsOnlyWhileOn) {
  // A second of falling comes first, so that there are contacts to draw once drawing is on.
  Run(1);
  EXPECT_TRUE(World().DebugLines().empty());
  World().SetDebugDrawEnabled(true);
  EXPECT_TRUE(World().IsDebugDrawEnabled());
  // Exactly one fixed step: 0.02 / 0.02 + 0.5 truncates to 1. One step has to be enough to fill
  // the lines, and below to empty them.
  Run(0.02f);
  const auto& lines = World().DebugLines();
  // Counts lines whose colour lies within 0.05 of the wanted one, which avoids comparing floats
  // exactly.
  const auto count = [&lines](glm::vec3 color) {
    return std::count_if(lines.begin(), lines.end(),
                         [color](const engine::PhysicsDebugLine& l) { return glm::distance(l.color, color) < 0.05f; });
  };
  // Both colours are added up because the test does not fix which bodies are asleep by now. 48 *
  // 12 = 576 is a lower bound, which leaves room for the lines of other colliders.
  EXPECT_GE(count({0.2f, 1.0f, 0.2f}) + count({0.55f, 0.55f, 0.55f}), 48 * 12) << "twelve edges a box, awake or asleep";
  EXPECT_GT(count({1.0f, 0.15f, 0.15f}), 0) << "contact points";
  World().SetDebugDrawEnabled(false);
  Run(0.02f);
  EXPECT_TRUE(World().DebugLines().empty());
}

TEST_F(PhysicsRoomTest, ATapOnABoxPicksIt) {
  Run(6);
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  int picked = 0;
  for (engine::Rigidbody* body : Bodies()) {
    if (!body->GetGameObject().CompareTag("Box")) continue;
    // Taps the middle of the box: its centre is projected to the screen, and the depth is dropped
    // when the ray is built.
    const glm::vec3 screen = camera->WorldToScreenPoint(body->GetTransform().Position());
    // A box outside the 540 x 960 screen cannot be tapped, so it is skipped.
    if (screen.x < 0 || screen.x > 540 || screen.y < 0 || screen.y > 960) continue;
    const auto hit = World().Raycast(camera->ScreenPointToRay(glm::vec2(screen)));
    ASSERT_TRUE(hit.has_value());
    // The box itself, or one standing in front of it.
    EXPECT_TRUE(hit->GetGameObject().CompareTag("Box") || hit->GetGameObject().Name().rfind("Foam", 0) == 0)
        << body->GetGameObject().Name() << " hit " << hit->GetGameObject().Name();
    // Compares addresses, so a box hidden behind another piece passes the check above but does not
    // count as picked.
    picked += &hit->GetGameObject() == &body->GetGameObject() ? 1 : 0;
  }
  EXPECT_GE(picked, 10);
}

TEST_F(PhysicsFixture, SceneSettingsSetGravityIgnoredLayersAndDebugDrawing) {
  Spawn({{"name", "Settings"},
         {"components",
          {{{"type", "PhysicsSettings"},
            {"gravity", {0, -2, 0}},
            {"ignoreLayerCollisions", {{3, 4}}},
            {"debugDraw", true}}}}});
  EXPECT_EQ(World().Gravity(), glm::vec3(0, -2, 0));
  // Authored as {3, 4} and asked as (4, 3): the order of the pair must not matter. Layer 3 still
  // collides with itself.
  EXPECT_TRUE(World().GetIgnoreLayerCollision(4, 3));
  EXPECT_FALSE(World().GetIgnoreLayerCollision(3, 3));
  EXPECT_TRUE(World().IsDebugDrawEnabled());
  std::string error;
  // Layer 40 is out of range, so the whole template must fail, with the error naming the field.
  EXPECT_EQ(
      engine::Assets::Instantiate(
          engine::Template{
              "Scenes/Bad.json",
              {{"name", "Bad"}, {"components", {{{"type", "PhysicsSettings"}, {"ignoreLayerCollisions", {{3, 40}}}}}}}},
          nullptr, &error),
      nullptr);
  EXPECT_NE(error.find("Scenes/Bad.json: /components/0/ignoreLayerCollisions"), std::string::npos) << error;
}

}  // namespace

namespace {

// Every body's pose after a few seconds of the fixture room in a fresh run.
std::vector<glm::vec3> RunTheRoom(engine::RuntimeOptions options) {
  // A runtime of its own that ends with the function, so the next run starts afresh. The caller
  // must have registered the components and set the asset root.
  engine::Runtime runtime(options);
  std::string error;
  EXPECT_TRUE(engine::Assets::LoadScene("Scenes/PhysicsRoom", &error)) << error;
  // 150 frames of 1/60 s make 2.5 seconds. A frame is shorter than the 0.02 fixed step, so some
  // frames run no physics step at all.
  runtime.StepFrames(150, 1.0 / 60.0);
  std::vector<glm::vec3> poses;
  for (engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>())
    poses.push_back(body->GetTransform().Position());
  return poses;
}

TEST(PhysicsRoomRuns, TheSameRoomFallsTheSameWayEveryRunWithOrWithoutAWindow) {
  // There is no fixture here, so the test does the registration itself.
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::Assets::SetRoot(std::string(std::getenv("BW_SOURCE_DIR")) + "/assets");
  const auto first = RunTheRoom({.clock = engine::ClockMode::Virtual, .headless = true});
  const auto second = RunTheRoom({.clock = engine::ClockMode::Virtual, .headless = false});
  engine::Assets::SetRoot("assets");
  ASSERT_EQ(first.size(), 48u);
  // Compared element by element with no tolerance, so both the order of the bodies and the exact
  // floats must agree.
  EXPECT_EQ(first, second) << "replays and headless runs depend on it";
}

}  // namespace
