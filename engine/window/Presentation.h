#pragma once
// engine/window/Presentation.h — puts the running game on screen: the window, the GL scene
// renderer, frame pacing and the screenshot taken at quit.
//
// Once started, every frame of the runtime:
//   EarlyUpdate hook  the window's events become input and application events (Window.h)
//   after the frame   the scene and the frame's Draw2D overlay are drawn and swapped; the loop then
//                     runs no faster than Time::TargetFrameRate() (60 when unset), on top of vsync
//   after the first   the renderer warms up (SceneRenderer::Warm) while the first frame is shown
// An overlay (the debug console) is drawn over the scene in every frame and in the screenshot.
// When the application quits, the final frame is drawn once more and, with a screenshot path,
// written as a PNG of the window's size.
//
// Destroy the Presentation before the Runtime it was started on.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/window/Window.h"

namespace engine {

class Runtime;
class SceneRenderer;

struct PresentationOptions {
  WindowOptions window;
  std::string screenshotPath;  // empty: no screenshot
};

class Presentation {
 public:
  // nullptr with *error when no window or renderer could be made; the caller may run headless.
  static std::unique_ptr<Presentation> Start(Runtime& runtime, PresentationOptions options, std::string* error);
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // Drawn after the scene, into the same back buffer; empty: none.
  void SetOverlay(std::function<void()> draw) { _overlay = std::move(draw); }
  // Draws the scene and the overlay as they are now into the back buffer (no swap).
  void RenderNow();
  // Draws the scene and writes it as a PNG of the window's size; false with *error.
  bool WriteScreenshot(const std::string& path, std::string* error);
  Window& GetWindow() { return *_window; }
  SceneRenderer& GetRenderer() { return *_renderer; }

 private:
  Presentation(Runtime& runtime, PresentationOptions options);
  void WarmOnce();
  void Pace(double frameStartSeconds) const;
  void OnQuit();

  Runtime& _runtime;
  PresentationOptions _options;
  std::unique_ptr<Window> _window;
  std::unique_ptr<SceneRenderer> _renderer;
  std::function<void()> _overlay;
  HandlerId _pumpHook = 0;
  HandlerId _quitHandler = 0;
  bool _warmed = false;
};

}  // namespace engine
