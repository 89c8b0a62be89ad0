/*
 * Keeps one process-wide record of the window size, the rendering resolution and the density.
 * Resolution changes pass through Apply, which stores the new size before raising the signal, so a
 * handler that asks Screen sees the new values.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct ScreenState {
  int width = 540;
  int height = 960;
  int windowWidth = 540;
  int windowHeight = 960;
  bool scaled = false;  // SetResolution() chose a size other than the window's
  float dpi = 160;      // Android's baseline density, used until a display reports its own
  Signal<int, int> resolutionChanged;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}

void Apply(int width, int height) {
  ScreenState& s = State();
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  s.resolutionChanged.Raise(width, height);
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
int Screen::WindowWidth() { return State().windowWidth; }
int Screen::WindowHeight() { return State().windowHeight; }
float Screen::Dpi() { return State().dpi; }
Sink<int, int> Screen::ResolutionChanged() { return State().resolutionChanged.Sink(); }

void Screen::SetSize(int width, int height) {
  ScreenState& s = State();
  if (width <= 0 || height <= 0) return;
  // The ratio has to be taken before the window size is overwritten. Rendering 540 x 960 in a 1080
  // x 1920 window gives 0.5, so a resize to 720 x 1280 renders at 360 x 640.
  const float kx = static_cast<float>(s.width) / static_cast<float>(s.windowWidth);
  const float ky = static_cast<float>(s.height) / static_cast<float>(s.windowHeight);
  s.windowWidth = width;
  s.windowHeight = height;
  if (!s.scaled) {
    Apply(width, height);
    return;
  }
  Apply(std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * kx))),
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * ky))));
}

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
  if (width <= 0 || height <= 0) return;
  // Choosing exactly the window's size ends the scaling, and the resolution follows the window
  // again.
  s.scaled = width != s.windowWidth || height != s.windowHeight;
  Apply(width, height);
}

void Screen::SetDpi(float dpi) {
  if (dpi > 0) State().dpi = dpi;
}

}  // namespace engine
