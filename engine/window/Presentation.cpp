#include "engine/window/Presentation.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/PngWriter.h"

namespace engine {

Presentation::Presentation(Runtime& runtime, PresentationOptions options)
    : _runtime(runtime), _options(std::move(options)) {}

std::unique_ptr<Presentation> Presentation::Start(Runtime& runtime, PresentationOptions options, std::string* error) {
  std::unique_ptr<Presentation> self(new Presentation(runtime, std::move(options)));
  self->_window = Window::Open(self->_options.window, error);
  if (!self->_window) return nullptr;
  self->_renderer = std::make_unique<SceneRenderer>();
  if (!self->_renderer->IsReady()) {
    *error = self->_renderer->Error();
    self->_renderer.reset();
    return nullptr;
  }
  Presentation* p = self.get();
  p->_pumpHook = runtime.AddFrameHook(FramePhase::EarlyUpdate, [p] { p->_window->PumpEvents(p->_runtime); });
  runtime.SetFramePacer([p](double frameStart) {
    // Game code switches vsync through Time::SetVSyncCount; the window follows before its swap.
    p->_window->SetVsync(Time::VSyncCount() > 0);
    p->RenderNow();
    p->_window->Swap();
    p->WarmOnce();
    p->Pace(frameStart);
  });
  p->_quitHandler = runtime.ApplicationQuitting().Subscribe([p] { p->OnQuit(); });
  return self;
}

Presentation::~Presentation() {
  if (_pumpHook != 0) _runtime.RemoveFrameHook(FramePhase::EarlyUpdate, _pumpHook);
  if (_quitHandler != 0) {
    _runtime.ApplicationQuitting().Unsubscribe(_quitHandler);
    _runtime.SetFramePacer(nullptr);
  }
  // GL objects go before the context that owns them.
  _renderer.reset();
  _window.reset();
}

void Presentation::RenderNow() {
  _renderer->RenderFrame(_window->DrawableWidth(), _window->DrawableHeight());
  if (_overlay) _overlay();
}

// After the first frame, not before it: whatever the game shows first (a loading panel) is then on
// screen while the driver compiles, and the frame that first shows a level does not wait for it.
void Presentation::WarmOnce() {
  if (_warmed) return;
  _warmed = true;
  _renderer->Warm(_window->DrawableWidth(), _window->DrawableHeight());
}

void Presentation::Pace(double frameStartSeconds) const {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame on its display refresh; a wait here would only block the page.
  (void)frameStartSeconds;
  return;
#endif
  const int target = Time::TargetFrameRate();
  const int fps = target > 0 ? target : 60;
  // With vsync the swap has usually waited already; the slightly shorter budget then never
  // fights it, and still caps the loop where a driver (like the offscreen one) does not block.
  const double budget = (_window->HasVsync() ? 0.9 : 1.0) / fps;
  const double wait = frameStartSeconds + budget - Time::RealtimeSinceStartup();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

bool Presentation::WriteScreenshot(const std::string& path, std::string* error) {
  RenderNow();
  const int width = _window->DrawableWidth(), height = _window->DrawableHeight();
  return PngWriter::Write(path, width, height, SceneRenderer::ReadPixels(width, height), error);
}

void Presentation::OnQuit() {
  if (_options.screenshotPath.empty()) return;
  std::string error;
  if (WriteScreenshot(_options.screenshotPath, &error))
    log::Info(fmt::format("Screenshot written to {} ({}x{})", _options.screenshotPath, _window->DrawableWidth(),
                          _window->DrawableHeight()));
  else log::Error(error);
}

}  // namespace engine
