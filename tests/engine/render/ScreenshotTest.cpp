/*
 * Checks that screenshots come out as PNG files with the expected size and content, by three
 * routes: a presentation attached to a stepped runtime, the built executable run as a child
 * process, and a runtime running its own loop until the window closes. The in-process tests use
 * hidden windows, and the pictures go into temporary folders named with the process id. A
 * configured screenshot is written on the way out, so the tests look for the file only after the
 * quit path, the child's exit or the end of the loop.
 */
#include "engine/window/Presentation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/SceneFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

struct ScreenshotTest : ::testing::Test {
  // remove_all does nothing for a path that does not exist, so this also suits a test that never
  // created the folder.
  ~ScreenshotTest() override { fs::remove_all(dir); }
  fs::path dir = fs::temp_directory_path() / ("bw-shot-" + std::to_string(::getpid()));
  render_test::SceneFixture scene{80, 120};
  testing_support::LogCapture logs;
};

TEST_F(ScreenshotTest, QuitWritesTheLastFrameAsAPngOfTheWindowSize) {
  fs::create_directories(dir);
  engine::PresentationOptions options;
  options.window = {.width = 80, .height = 120, .hidden = true, .vsync = false};
  options.screenshotPath = (dir / "shot.png").string();
  std::string error;
  auto presentation = engine::Presentation::Start(scene.runtime, options, &error);
  ASSERT_NE(presentation, nullptr) << error;
  auto& camera = scene.Make("Camera").AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor({0, 1, 0, 1});
  // Drawn in the last frame only, so the picture must come from that frame.
  const auto hook = scene.runtime.AddFrameHook(engine::FramePhase::Render, [&] {
    // The rectangle covers the left 40 of 80 columns, so x 10 must turn red while x 70 keeps the
    // green background.
    if (engine::Time::FrameCount() == 3) engine::Draw2D::DrawRect({0, 0, 40, 120}, {1, 0, 0, 1});
  });
  scene.runtime.StepFrames(3, 0.016);
  scene.runtime.RunQuitPath();
  scene.runtime.RemoveFrameHook(engine::FramePhase::Render, hook);

  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 120);
  // Four channels are requested from stb whatever the file holds, so a pixel takes 4 bytes: at(10,
  // 60) starts at byte (60 * 80 + 10) * 4 = 19240.
  const auto at = [&](int x, int y) { return png + (static_cast<std::size_t>(y) * 80 + x) * 4; };  // rows top down
  EXPECT_EQ(at(10, 60)[0], 255);
  EXPECT_EQ(at(10, 60)[1], 0);
  EXPECT_EQ(at(70, 60)[1], 255);
  EXPECT_EQ(at(70, 60)[3], 255);
  stbi_image_free(png);
  EXPECT_TRUE(logs.Contains("Screenshot written to"));
}

TEST_F(ScreenshotTest, UnwritablePathIsReportedWithTheFile) {
  engine::PresentationOptions options;
  options.window = {.width = 16, .height = 16, .hidden = true, .vsync = false};
  std::string error;
  auto presentation = engine::Presentation::Start(scene.runtime, options, &error);
  ASSERT_NE(presentation, nullptr) << error;
  // This test does not create dir, so neither parent folder exists and the write has to fail, with
  // the full path in the message.
  const std::string path = (dir / "missing-dir" / "shot.png").string();
  EXPECT_FALSE(presentation->WriteScreenshot(path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(ScreenshotExecutable, BoxwindWritesTheShowcaseWithoutADisplay) {
  // The executable sits in bin/ beside the tests/ folder of this binary.
  const char* bin = std::getenv("BW_BIN_DIR");
  // BW_BIN_DIR names the folder directly. Without it the path is worked out from this binary: for
  // /b/tests/x the two parent_path calls give /b, and bin/boxwind is appended to that.
  const fs::path exe = bin != nullptr ? fs::path(bin) / "boxwind"
                                      : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin/boxwind";
  if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("bw-shot-exe-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The graphics driver's own allocations at exit are not what this test is about.
  testing_support::ChildProcess::Launch launch;
  launch.env = {"ASAN_OPTIONS=detect_leaks=0"};
  // Removing these keeps the child from leaning on a display or an SDL driver choice that the test
  // run happens to have.
  launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  testing_support::ChildProcess game(exe.string(),
                                     {"--scene", "Scenes/Showcase", "--quit-after", "0.5", "--data-dir", dir.string(),
                                      "--screenshot", (dir / "out.png").string()},
                                     launch);
  EXPECT_EQ(game.Wait(30), 0) << game.Output();
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load((dir / "out.png").string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  stbi_image_free(png);
  // A picture of the right size could still lack an asset, so the child's output is searched for
  // load failures too.
  EXPECT_EQ(game.Output().find("did not load"), std::string::npos) << game.Output();
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(PresentationLoop, FramesArePresentedUntilTheWindowClosesThenTheShotIsTaken) {
  // SceneFixture is not used here, so the rendering components have to be registered by hand.
  engine::RegisterRenderComponents();
  testing_support::LogCapture logs;
  const fs::path dir = fs::temp_directory_path() / ("bw-loop-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    engine::Runtime runtime;  // the real clock, as the game runs
    engine::PresentationOptions options;
    options.window = {.width = 32, .height = 48, .hidden = true, .vsync = false};
    options.screenshotPath = (dir / "shot.png").string();
    std::string error;
    auto presentation = engine::Presentation::Start(runtime, options, &error);
    ASSERT_NE(presentation, nullptr) << error;
    engine::Time::SetTargetFrameRate(200);
    runtime.AddFrameHook(engine::FramePhase::Render, [] {
      // The close event is queued while frame 4 renders and picked up by the pump of frame 5. That
      // frame still counts, so the loop ends with a frame count of 5.
      if (engine::Time::FrameCount() != 4) return;
      SDL_Event close{};
      close.type = SDL_QUIT;
      SDL_PushEvent(&close);  // seen by the next frame's event pump
    });
    runtime.Run(10);
    EXPECT_EQ(engine::Time::FrameCount(), 5);
    presentation.reset();
  }
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}

}  // namespace
