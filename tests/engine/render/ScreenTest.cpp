/*
 * Checks how window size and render resolution follow each other in the process-wide Screen state,
 * and which changes raise its event. The fixture sets both sizes before it subscribes, so its own
 * setup does not land in the recorded changes.
 */
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct ScreenTest : ::testing::Test {
  ScreenTest() {
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetResolution(540, 960);
    id = engine::Screen::ResolutionChanged().Subscribe([this](int w, int h) { changes.emplace_back(w, h); });
  }
  // Screen outlives the fixture, and the handler captures this, so it has to be removed before
  // changes is destroyed.
  ~ScreenTest() override { engine::Screen::ResolutionChanged().Unsubscribe(id); }
  std::vector<std::pair<int, int>> changes;
  engine::HandlerId id = 0;
};

TEST_F(ScreenTest, WindowSizeDrivesTheResolutionAndRaisesOncePerChange) {
  engine::Screen::SetSize(600, 1000);
  engine::Screen::SetSize(600, 1000);
  engine::Screen::SetSize(0, 1000);  // ignored
  EXPECT_EQ(engine::Screen::Width(), 600);
  EXPECT_EQ(engine::Screen::Height(), 1000);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{600, 1000}}));
}

TEST_F(ScreenTest, LoweredResolutionKeepsItsRatioToTheWindowWhenTheWindowResizes) {
  engine::Screen::SetResolution(270, 480);
  EXPECT_EQ(engine::Screen::WindowWidth(), 540);
  // The resolution is half the window here, 270 of 540, so a window of 1080 by 1920 gives 540 by
  // 960.
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(engine::Screen::Width(), 540);
  EXPECT_EQ(engine::Screen::Height(), 960);
  EXPECT_EQ(engine::Screen::WindowHeight(), 1920);
  engine::Screen::SetResolution(1080, 1920);  // back to the window's own size: follows it again
  engine::Screen::SetSize(500, 900);
  EXPECT_EQ(engine::Screen::Width(), 500);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{270, 480}, {540, 960}, {1080, 1920}, {500, 900}}));
}

}  // namespace
