#pragma once
// engine/render/Screen.h — the size and density of the screen the game draws to.
//
// Width() and Height() are the resolution the game renders at and lays its UI out in; pointer
// positions use the same pixels. With a window the resolution follows the window's drawable size
// until SetResolution() picks another one (the quality tuning lowers it on slow devices): the
// window keeps its size and the frame is scaled up to it. Headless runs take 540 × 960, a portrait
// phone, unless told otherwise.
#include "engine/core/Signal.h"

namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  // The window's drawable size in pixels (equal to Width() × Height() unless SetResolution() was used).
  static int WindowWidth();
  static int WindowHeight();

  // Raised with (width, height) whenever the resolution changes, by the window, SetSize or SetResolution.
  static Sink<int, int> ResolutionChanged();

  // The window's size; set by the window layer, tests and headless runs may set it directly. After
  // SetResolution() the rendering resolution keeps its ratio to the window.
  static void SetSize(int width, int height);
  // The rendering resolution; the window stays as it is. Non-positive sizes are ignored.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace engine
