#pragma once
// Test helper: a hidden window with a GL context (SDL's offscreen driver when there is no display)
// and a scene renderer drawing into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"
#include "tests/engine/render/SceneFixture.h"

namespace render_test {

struct GlFixture : ::testing::Test {
  static constexpr int kWidth = 60;
  static constexpr int kHeight = 100;

  void SetUp() override {
    std::string error;
    window = engine::Window::Open({.width = kWidth, .height = kHeight, .hidden = true, .vsync = false}, &error);
    ASSERT_NE(window, nullptr) << error;
    engine::Screen::SetResolution(kWidth, kHeight);
    renderer = std::make_unique<engine::SceneRenderer>();
    ASSERT_TRUE(renderer->IsReady()) << renderer->Error();
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
  }
  // Renders the scene as it is and reads the frame back.
  void Render() {
    renderer->RenderFrame(window->DrawableWidth(), window->DrawableHeight());
    pixels = engine::SceneRenderer::ReadPixels(window->DrawableWidth(), window->DrawableHeight());
  }
  // x, y from the bottom-left.
  glm::ivec3 Pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(window->DrawableWidth()) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  SceneFixture scene{kWidth, kHeight};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SceneRenderer> renderer;
  std::vector<unsigned char> pixels;
};

// Colour channels within a tolerance, for readable failures.
inline ::testing::AssertionResult Near(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance = 6) {
  const glm::ivec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ") ± " << tolerance;
}

}  // namespace render_test
