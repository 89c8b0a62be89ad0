// Missing and malformed render assets: a clear error naming the file, and a visible fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Points the process-wide asset root at a temporary directory for one test and puts it back
// afterwards. The process id in the path keeps parallel runs apart. The root member is set before
// the constructor body uses it.
struct RenderAssetsTest : ::testing::Test {
  RenderAssetsTest() {
    // An output file stream does not create directories, so the folder must exist before Write
    // puts a mesh in it.
    std::filesystem::create_directories(root / "Meshes");
    engine::Assets::SetRoot(root.string());
    engine::Assets::ClearCache();
  }
  ~RenderAssetsTest() override {
    engine::Assets::SetRoot("assets");
    // Textures have a cache of their own; emptying it keeps fallbacks loaded under this root from
    // reaching later tests.
    engine::Texture::ClearCache();
    std::filesystem::remove_all(root);
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
  engine::GameObject* Instantiate(const std::string& json, std::string* error) {
    Write("Object.json", json);
    // Every call reuses the name "Object", so a cached copy from an earlier call would hide the
    // JSON just written.
    engine::Assets::ClearCache();
    return engine::Assets::Instantiate("Object", nullptr, error);
  }

  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("bw-render-assets-" + std::to_string(::getpid()));
  render_test::SceneFixture scene;
  testing_support::LogCapture logs;
};

TEST_F(RenderAssetsTest, MissingMeshFileIsLoggedByNameAndShowsAMagentaBox) {
  std::string error;
  engine::GameObject* object =
      Instantiate(R"({"components": [{"type": "MeshRenderer", "mesh": "Meshes/Crate"}]})", &error);
  ASSERT_NE(object, nullptr) << error;
  auto* renderer = object->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(logs.Contains((root / "Meshes/Crate.json").string() + "': file not found"));
  // This compares mesh identity, not geometry, so the fallback has to be the same shared box that
  // Primitive returns.
  EXPECT_EQ(renderer->GetMesh(), engine::Mesh::Primitive("Box"));
  EXPECT_EQ(renderer->GetMaterial().GetColor(), glm::vec4(1, 0, 1, 1));
}

TEST_F(RenderAssetsTest, MissingTextureIsLoggedByNameAndShowsTheFallback) {
  std::string error;
  engine::GameObject* object =
      Instantiate(R"({"components": [{"type": "SpriteRenderer", "sprite": "Textures/Nope"}]})", &error);
  ASSERT_NE(object, nullptr) << error;
  // The reference has no extension; the logged path shows that .png was added.
  EXPECT_TRUE(logs.Contains((root / "Textures/Nope.png").string()));
  EXPECT_TRUE(object->GetComponent<engine::SpriteRenderer>()->GetSprite().texture->IsFallback());
}

TEST_F(RenderAssetsTest, AuthoredMeshLoadsAndComputesNormals) {
  // The file has no normals, so they come from the triangle: its edges (0, 1, 0) and (1, 0, 0)
  // have the cross product (0, 0, -1).
  Write("Meshes/Tri.json", R"({"positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "indices": [0, 1, 2]})");
  std::string error;
  auto mesh = engine::Mesh::Load("Meshes/Tri", &error);
  ASSERT_NE(mesh, nullptr) << error;
  // Counter-clockwise about -Z by the right-hand rule.
  EXPECT_EQ(mesh->Vertices()[0].normal, glm::vec3(0, 0, -1));
}

// Each case breaks one rule and expects a message that points to it. For example, index 5 with a
// single position is out of range and is reported by its place in the list, /indices/2. Likewise,
// two indices cannot make a triangle, and an empty "uvs" array does not match one position.
TEST_F(RenderAssetsTest, MalformedMeshFilesNameTheFileAndTheProblem) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"not json", "not a JSON object"},
      {R"({"positions": [], "indices": [0, 1, 2]})", "\"positions\" must be a non-empty array"},
      {R"({"positions": [[0, 0, 0]], "indices": [0, 0]})", "multiple of 3"},
      {R"({"positions": [[0, 0, 0]], "indices": [0, 0, 5]})", "/indices/2"},
      {R"({"positions": [[0, 0]], "indices": [0, 0, 0]})", "/positions/0"},
      {R"({"positions": [[0, 0, 0]], "uvs": [], "indices": [0, 0, 0]})", "\"uvs\" must have one entry per position"},
  };
  for (const auto& c : cases) {
    std::string error;
    // FromJson gets the text directly, so no file is written; the name passed in serves to label
    // the error.
    EXPECT_EQ(engine::Mesh::FromJson(c.json, "Meshes/Bad.json", &error), nullptr) << c.json;
    EXPECT_NE(error.find("Meshes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(RenderAssetsTest, MalformedInlineMaterialFailsTheLoadWithTheField) {
  std::string error;
  // Unlike a missing mesh file, a malformed material stops the load and returns null. The error
  // carries both the reason and the path to the component's field.
  EXPECT_EQ(Instantiate(R"({"components": [{"type": "MeshRenderer", "material": {"shader": "Toon"}}]})", &error),
            nullptr);
  EXPECT_NE(error.find("unknown shader \"Toon\""), std::string::npos) << error;
  EXPECT_NE(error.find("/components/0/material"), std::string::npos) << error;
}

TEST_F(RenderAssetsTest, RenderersOwnTheirMaterials) {
  std::filesystem::create_directories(root / "Materials");
  Write("Materials/Red.json", R"({"shader": "Lit", "color": [1, 0, 0]})");
  std::string error;
  engine::GameObject* a =
      Instantiate(R"({"components": [{"type": "MeshRenderer", "material": "Materials/Red"}]})", &error);
  engine::GameObject* b =
      Instantiate(R"({"components": [{"type": "MeshRenderer", "material": "Materials/Red"}]})", &error);
  ASSERT_TRUE(a != nullptr && b != nullptr) << error;
  // Both objects name the same material file, yet recolouring the first must leave the second red.
  // The file gives three colour components, and the expected value shows that alpha defaults to 1.
  a->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor({0, 1, 0, 1});
  EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor(), glm::vec4(1, 0, 0, 1));
}

}  // namespace
