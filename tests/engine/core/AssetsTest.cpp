/*
 * Writes small JSON assets into a temporary directory and checks what the engine builds from them.
 * A test component reads its fields from the asset and notes whether its reference was already
 * resolved when it awoke. The tests cover nested templates with overrides, error texts that name
 * the file and field, and scene loading across several root objects. The asset root and cache are
 * shared static state, so the fixture points the root at its own directory, clears the cache after
 * each write and restores the root at the end.
 */
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/LogCapture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"

namespace {

class Spinner : public engine::Component {
 public:
  // Names the fields an asset may set. A name not read here, such as the misspelt "sped" below, is
  // reported as unknown, and an omitted field keeps its default.
  void ReadFields(engine::FieldReader& f) override {
    f.Field("speed", speed);
    f.Field("axis", axis);
    f.Ref("target", target);
  }
  // Keeps what Awake saw, because a look after Instantiate could not tell whether the reference
  // was resolved before or after it.
  void Awake() override { targetSeenInAwake = static_cast<bool>(target); }
  float speed = 1;
  glm::vec3 axis{0, 1, 0};
  engine::Ref<engine::GameObject> target;
  bool targetSeenInAwake = false;
};

struct AssetsTest : ::testing::Test {
  void SetUp() override {
    engine::ComponentRegistry::Register<Spinner>("Spinner");
    // The process id keeps test processes that run at the same time out of each other's directory.
    root = std::filesystem::temp_directory_path() / ("bw-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Levels");
    engine::Assets::SetRoot(root.string());
  }
  void TearDown() override {
    engine::Assets::SetRoot("assets");
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / (name + ".json")) << text;
    // The malformed cases rewrite the same asset name, so without this a later case could be
    // served the earlier text.
    engine::Assets::ClearCache();
  }

  std::filesystem::path root;
  // Declared before the runtime, so it is built first and still exists while the runtime is
  // destroyed.
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(AssetsTest, BuildsTreeWithFieldsReferencesAndNestedTemplates) {
  Write("Levels/Part", R"({"name": "Part", "tag": "Player", "children": [{"name": "Tip", "position": [0, 2, 0]}]})");
  Write("Levels/Level_1", R"({
    "name": "Level", "position": [1, 0, 0],
    "components": [{"type": "Spinner", "speed": 90, "axis": [1, 0, 0], "target": "@part"}],
    "children": [{"id": "part", "template": "Levels/Part", "name": "Renamed", "scale": 2},
                 {"name": "Wide", "scale": [3, 1, 0.5]}]
  })");
  std::string error;
  engine::GameObject* level = engine::Assets::Instantiate("Levels/Level_1", nullptr, &error);
  ASSERT_NE(level, nullptr) << error;
  auto* spinner = level->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 90);
  EXPECT_EQ(spinner->axis, glm::vec3(1, 0, 0));
  EXPECT_TRUE(spinner->targetSeenInAwake);  // references resolve before Awake
  // The name given beside "template" replaces the template's own "Part".
  engine::GameObject* part = level->Find("Renamed");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(spinner->target.Get(), part);
  // The tag is not overridden, so it comes from the template.
  EXPECT_EQ(part->Tag(), "Player");
  // The tip sits at y = 2 within the part, whose scale is 2, so its world height is 4. The level's
  // own offset is only along x.
  EXPECT_NEAR(part->Find("Tip")->GetTransform().Position().y, 4, 1e-5);  // scaled by the override
  ASSERT_NE(level->Find("Wide"), nullptr);
  // A scale may be one number for all axes, as for the part, or one value per axis, as here.
  EXPECT_EQ(level->Find("Wide")->GetTransform().LocalScale(), glm::vec3(3, 1, 0.5f));
}

TEST_F(AssetsTest, MalformedAssetsNameFileAndFieldAndLeaveNothingBehind) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"components": [{"type": "Spinner", "speed": "fast"}]})", "/components/0/speed: expected a number"},
      {R"({"components": [{"type": "Spinner", "sped": 2}]})", "/components/0/sped: unknown field"},
      {R"({"components": [{"type": "Nope"}]})", "/components/0/type: unknown component type \"Nope\""},
      {R"({"children": [{"components": [{"type": "Spinner", "target": "@missing"}]}]})",
       "/children/0/components/0/target: no object has the id \"missing\""},
      {R"({"position": [1, 2]})", "/position: expected [x, y, z]"},
      {R"({"name": "x",)", "not valid JSON"},
  };
  for (const auto& c : cases) {
    Write("Levels/Bad", c.text);
    // Compared after the failure: a partly built tree left in the runtime would raise the number
    // of roots.
    const std::size_t roots = runtime.RootCount();
    std::string error;
    EXPECT_EQ(engine::Assets::Instantiate("Levels/Bad", nullptr, &error), nullptr) << c.text;
    EXPECT_NE(error.find("Levels/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(runtime.RootCount(), roots);
  }
  std::string error;
  EXPECT_EQ(engine::Assets::Instantiate("Levels/Missing", nullptr, &error), nullptr);
  EXPECT_NE(error.find("Levels/Missing.json: cannot open the file"), std::string::npos) << error;
  // A name that climbs out of the asset root must not load.
  EXPECT_EQ(engine::Assets::Instantiate("../etc/passwd", nullptr, &error), nullptr);
}

TEST_F(AssetsTest, SceneLoadKeepsPersistentObjectsAndResolvesAcrossRoots) {
  auto& kept = runtime.CreateObject("Kept");
  runtime.DontDestroyOnLoad(kept);
  runtime.CreateObject("Old");
  std::filesystem::create_directories(root / "Scenes");
  // A refers to an object that comes later in the list and is a root of its own, so references can
  // be resolved only once all objects of the scene exist.
  Write("Scenes/Main", R"({"objects": [
    {"name": "A", "components": [{"type": "Spinner", "target": "@b"}]},
    {"name": "B", "id": "b"}]})");
  std::string error;
  ASSERT_TRUE(engine::Assets::LoadScene("Scenes/Main", &error)) << error;
  EXPECT_NE(runtime.FindObject("Kept"), nullptr);
  EXPECT_EQ(runtime.FindObject("Old"), nullptr);
  EXPECT_EQ(runtime.FindObject("A")->GetComponent<Spinner>()->target.Get(), runtime.FindObject("B"));
}

}  // namespace
