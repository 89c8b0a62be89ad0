// Renders small known scenes offscreen and checks chosen pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/window/PngWriter.h"
#include "tests/engine/render/GlFixture.h"

namespace {

using render_test::Near;

struct RenderPixelTest : render_test::GlFixture {
  void SetUp() override {
    GlFixture::SetUp();
    camera = &scene.Make("Camera", {0, 0, -5}).AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 1, 1});
  }
  engine::MeshRenderer& Unlit(const char* mesh, glm::vec3 position, glm::vec4 color) {
    auto& r = scene.Make(mesh, position).AddComponent<engine::MeshRenderer>();
    r.SetMesh(std::string(mesh));
    r.SetMaterial(engine::Material(engine::ShaderKind::Unlit, color));
    return r;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(RenderPixelTest, ObjectsAppearWhereTheCameraMathsPutsThem) {
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  Unlit("Sphere", {1.2f, 1.5f, 0}, {0, 1, 0, 1});  // right of and above the box
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 255}));
  const glm::vec3 ball = camera->WorldToScreenPoint({1.2f, 1.5f, 0});
  EXPECT_GT(ball.x, 30.0f);
  EXPECT_GT(ball.y, 50.0f);
  EXPECT_TRUE(Near(Pixel(static_cast<int>(ball.x), static_cast<int>(ball.y)), {0, 255, 0}));
}

TEST_F(RenderPixelTest, NearerObjectsHideFartherOnesAndBackFacesAreCulled) {
  Unlit("Box", {0, 0, 3}, {0, 1, 0, 1});
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  // A quad faces -Z: the camera at -Z sees it, one behind it looking back does not.
  auto& quad = Unlit("Quad", {0, -1.6f, 0}, {1, 1, 0, 1});
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {255, 0, 0}));
  const glm::vec3 q = camera->WorldToScreenPoint(quad.GetTransform().Position());
  EXPECT_TRUE(Near(Pixel(static_cast<int>(q.x), static_cast<int>(q.y)), {255, 255, 0}));
  quad.GetTransform().SetEulerAngles({0, 180, 0});
  Render();
  EXPECT_TRUE(Near(Pixel(static_cast<int>(q.x), static_cast<int>(q.y)), {0, 0, 255}));
}

TEST_F(RenderPixelTest, LitSurfacesTakeAmbientPlusTheLightTowardsThem) {
  engine::RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  auto& box = scene.Make("Box").AddComponent<engine::MeshRenderer>();
  box.SetMaterial(engine::Material(engine::ShaderKind::Lit, {1, 1, 1, 1}));
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {51, 51, 51}, 3));  // no light: ambient only
  // Travelling +Z, the light hits the face the camera sees head on.
  auto& light = scene.Make("Sun").AddComponent<engine::Light>();
  light.SetIntensity(0.5f);
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {179, 179, 179}, 3));
  light.GetTransform().SetEulerAngles({0, 180, 0});  // from behind: the visible face is in shadow
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {51, 51, 51}, 3));
  engine::RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.50f, 1});
}

TEST_F(RenderPixelTest, SkyGradientShowsTopAboveAndBottomBelowTheHorizon) {
  camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
  sky->topColor = {1, 0, 0, 1};
  sky->horizonColor = {0, 1, 0, 1};
  sky->bottomColor = {0, 0, 1, 1};
  camera->GetGameObject().AddComponent<engine::Skybox>().SetMaterial(sky);
  Render();
  const glm::ivec3 top = Pixel(30, 99), middle = Pixel(30, 50), bottom = Pixel(30, 0);
  EXPECT_GT(top.r, top.b);
  EXPECT_TRUE(Near(middle, {0, 255, 0}, 10));
  EXPECT_GT(bottom.b, bottom.r);
}

// A frame leaves face culling on from its last single-sided mesh; the next frame's sky must not
// depend on something else (the UI) having switched it off in between.
TEST_F(RenderPixelTest, TheSkyShowsEveryFrameAfterCulledMeshesWithNoUiBetween) {
  camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
  sky->topColor = sky->horizonColor = sky->bottomColor = {0, 1, 0, 1};
  camera->GetGameObject().AddComponent<engine::Skybox>().SetMaterial(sky);
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Render();
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 255, 0}, 10));
    EXPECT_TRUE(Near(Pixel(30, 50), {255, 0, 0}));
  }
}

TEST_F(RenderPixelTest, TransparentColourBlendsOverWhatIsBehind) {
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 0.5f});
  Render();
  EXPECT_TRUE(Near(Pixel(30, 50), {128, 0, 127}, 3));
}

TEST_F(RenderPixelTest, Draw2DGoesOverTheSceneInScreenPixels) {
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  engine::Draw2D::DrawRect({20, 40, 20, 8}, {1, 1, 1, 1});
  Render();
  EXPECT_TRUE(Near(Pixel(30, 44), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(30, 52), {255, 0, 0}));  // just above the rect: the box
  scene.runtime.Step(0.016);                      // a new frame with no 2D draws
  Render();
  EXPECT_TRUE(Near(Pixel(30, 44), {255, 0, 0}));
}

TEST_F(RenderPixelTest, WorldTextDrawsGlyphsAroundItsOrigin) {
  auto& text = scene.Make("Label").AddComponent<engine::TextMesh>();
  text.SetText("II");
  text.SetFontSize(2);
  text.SetColor({1, 1, 1, 1});
  Render();
  int white = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 10; x < 50; ++x) white += Near(Pixel(x, y), {255, 255, 255}, 40) ? 1 : 0;
  EXPECT_GT(white, 20);
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 255}));
}

TEST_F(RenderPixelTest, PicturesKeepTheirOrientationFromFileToScreen) {
  // A 2 × 2 picture written to disk: red, green on top; blue, white below.
  const auto root = std::filesystem::temp_directory_path() / ("bw-texture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Textures");
  const std::vector<unsigned char> bottomUp = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
  std::string error;
  ASSERT_TRUE(engine::PngWriter::Write((root / "Textures/Corners.png").string(), 2, 2, bottomUp, &error)) << error;
  engine::Assets::SetRoot(root.string());
  engine::Sprite sprite = engine::Sprite::Load("Textures/Corners");
  engine::Assets::SetRoot("assets");
  std::filesystem::remove_all(root);
  ASSERT_FALSE(sprite.texture->IsFallback());
  sprite.texture->SetFiltering(false);
  sprite.pixelsPerUnit = 1;  // 2 × 2 world units
  auto& renderer = scene.Make("Picture").AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(sprite);
  Render();
  const int dx = 8, dy = 8;  // well inside each quarter of the picture around the centre
  EXPECT_TRUE(Near(Pixel(30 - dx, 50 + dy), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(30 + dx, 50 + dy), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(30 - dx, 50 - dy), {0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(30 + dx, 50 - dy), {255, 255, 255}));
  renderer.SetFlipX(true);
  Render();
  EXPECT_TRUE(Near(Pixel(30 - dx, 50 + dy), {0, 255, 0}));
  engine::Texture::ClearCache();
}

// Drawn far smaller than it is, a texture samples its small mipmaps: with any level missing the
// driver treats it as incomplete and draws black.
TEST_F(RenderPixelTest, APictureDrawnSmallShowsTheMeanOfItsPixels) {
  for (const glm::ivec2 size : {glm::ivec2(64, 64), glm::ivec2(90, 33)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    std::vector<std::uint8_t> stripes;  // one-pixel columns of white and black
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        const std::uint8_t v = x % 2 == 0 ? 255 : 0;
        stripes.insert(stripes.end(), {v, v, v, 255});
      }
    const auto texture = engine::Texture::FromPixels(size.x, size.y, std::move(stripes), "stripes");
    engine::Draw2D::DrawRect({20, 40, 4, 4}, {1, 1, 1, 1}, texture.get());
    Render();
    EXPECT_TRUE(Near(Pixel(22, 42), {128, 128, 128}, 12));
    scene.runtime.Step(0.016);
  }
}

// The warm-up draws into the frame's own target (here the smaller one scaled to the window);
// nothing of it may show in, or change, later frames.
TEST_F(RenderPixelTest, AWarmUpLeavesTheFramesAsTheyWere) {
  camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  camera->GetGameObject().AddComponent<engine::Skybox>().SetMaterial(
      std::make_shared<engine::Material>(engine::ShaderKind::Sky));
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  Unlit("Quad", {0.5f, 0.5f, -1}, {0, 1, 0, 0.5f});
  engine::Screen::SetResolution(30, 50);
  engine::Draw2D::DrawRect({4, 4, 10, 10}, {1, 1, 0, 1});
  Render();
  const std::vector<unsigned char> before = pixels;
  renderer->Warm(window->DrawableWidth(), window->DrawableHeight());
  Render();
  EXPECT_EQ(pixels, before);
  engine::Screen::SetResolution(kWidth, kHeight);
}

TEST_F(RenderPixelTest, LowerResolutionIsScaledUpToTheWindow) {
  Unlit("Box", {0, 0, 0}, {1, 0, 0, 1});
  engine::Screen::SetResolution(30, 50);
  Render();
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  EXPECT_TRUE(Near(Pixel(30, 50), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(1, 1), {0, 0, 255}));
  engine::Screen::SetResolution(kWidth, kHeight);
}

}  // namespace
