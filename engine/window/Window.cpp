/*
 * Opens an SDL window with a current GL context and translates SDL events into engine input and
 * application state. Open() sets up SDL, the context, vsync and the Screen size in that order, and
 * the destructor undoes it in reverse. PumpEvents() drains the queue once per call, passing what
 * the filter lets through to Dispatch(), which splits it among the window, mouse and touch
 * handlers. The mouse flag and the finger map carry state between events, so that presses, moves
 * and releases pair up.
 */
#include "engine/window/Window.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/BackKey.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GlContext.h"

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Window points to Screen pixels, y flipped so the origin is bottom-left.
glm::vec2 ToScreen(SDL_Window* window, float x, float y) {
  // Dividing by the window size in points makes the result independent of display scaling: in a
  // 540x960 window with a 1080x1920 Screen, point (270, 240) becomes pixel (540, 1440). The floor
  // of 1 keeps a zero-sized window from dividing by zero.
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  return {x / static_cast<float>(std::max(w, 1)) * static_cast<float>(Screen::Width()),
          (1.0f - y / static_cast<float>(std::max(h, 1))) * static_cast<float>(Screen::Height())};
}

// Samples are stamped 0 when no Runtime exists to supply the clock.
double Now() { return Runtime::Exists() ? Time::RealtimeSinceStartup() : 0.0; }

#ifdef __EMSCRIPTEN__
// A hidden page gets no more frames, so a pause handled in the next frame would come only when
// the page is shown again: the save on pause would be too late. SDL calls an event watch while
// it queues the event, inside the browser's visibilitychange handler, so the pause (and its save)
// happens before the page goes to sleep.
int PauseWithThePage(void* /*unused*/, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT || !Runtime::Exists()) return 0;
  Runtime& runtime = Runtime::Current();
  const Uint8 kind = event->window.event;
  // The state checks keep a repeated event from pausing or resuming twice. SDL ignores a watch's
  // return value, so the event still reaches the queue, where HandleWindowEvent() has no case for
  // it.
  if (kind == SDL_WINDOWEVENT_HIDDEN && !runtime.IsApplicationPaused()) runtime.SetApplicationPaused(true);
  if (kind == SDL_WINDOWEVENT_SHOWN && runtime.IsApplicationPaused()) runtime.SetApplicationPaused(false);
  return 0;
}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // The last argument 0 leaves a driver already chosen in the environment in place. This has to
  // precede SDL's video start, which reads the variable.
  if (!HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = fmt::format("SDL video did not start: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> self(new Window());
  // GL attributes take effect when the window and context are created, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, detail::GlContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, detail::GlContextMinor);
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  self->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1), flags);
  if (self->_window == nullptr) {
    *error = fmt::format("The window could not be created: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  self->_context = SDL_GL_CreateContext(self->_window);
  if (self->_context == nullptr) {
    *error = fmt::format("No {} context: {}", detail::GlContextName, SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(self->_window, self->_context);
  // Each context gets its own generation number, published as the current one, so that code
  // holding GL objects can be matched to the context they belong to.
  self->_generation = detail::NextGlContextGeneration();
  detail::SetGlContextGeneration(self->_generation);
  self->_vsyncRequested = options.vsync;
  // The request and the outcome are kept apart: HasVsync() reports true only if the driver
  // accepted the interval. These calls act on the current context, so they come after
  // SDL_GL_MakeCurrent.
  self->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
  // Uses drawable pixels rather than the requested size, since the two differ on a high-DPI
  // display.
  Screen::SetSize(self->DrawableWidth(), self->DrawableHeight());
#ifdef __EMSCRIPTEN__
  SDL_AddEventWatch(PauseWithThePage, nullptr);
#endif
  log::Info(fmt::format("Window {}x{} on SDL's {} driver, OpenGL {}", self->DrawableWidth(), self->DrawableHeight(),
                        SDL_GetCurrentVideoDriver(), reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return self;
}

void Window::SetVsync(bool on) {
  // Compares with the last request, not with the outcome. Presentation calls this every frame, and
  // a driver that refused vsync would otherwise be asked again each time.
  if (on == _vsyncRequested) return;
  _vsyncRequested = on;
  _vsync = on ? SDL_GL_SetSwapInterval(1) == 0 : false;
  if (!on) SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
  SDL_DelEventWatch(PauseWithThePage, nullptr);
#endif
  if (_context != nullptr) {
    // Cleared only while this window's generation is still the current one, so closing an older
    // window does not disturb a newer context. The context is deleted before its window.
    if (detail::GlContextGeneration() == _generation) detail::SetGlContextGeneration(0);
    SDL_GL_DeleteContext(_context);
  }
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

void Window::PumpEvents(Runtime& runtime) {
  // Pressed keys last from one pump to the next, so WasKeyPressed() gives the same answer
  // throughout the frame.
  _keysPressed.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // A filtered event skips both the pressed-key set and Dispatch().
    if (_filter && _filter(event)) continue;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) _keysPressed.insert(event.key.keysym.sym);
    Dispatch(event, runtime);
  }
}

void Window::SetSystemCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void Window::Dispatch(const SDL_Event& event, Runtime& runtime) {
  switch (event.type) {
    case SDL_QUIT: runtime.Quit(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window, runtime); break;
    case SDL_KEYDOWN:
      // Holding the key produces repeat events, which are dropped here so that one press is one
      // BackKey::Press().
      if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        BackKey::Press();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: HandleMouse(event); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleTouch(event.tfinger); break;
    default: break;
  }
}

void Window::HandleWindowEvent(const SDL_WindowEvent& event, Runtime& runtime) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!runtime.IsApplicationPaused()) runtime.SetApplicationPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // Maximising a minimised window also brings it back, so it resumes like a restore; the pause
    // check makes it harmless for a window that was not paused.
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (runtime.IsApplicationPaused()) runtime.SetApplicationPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SetApplicationFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: runtime.SetApplicationFocused(false); break;
    case SDL_WINDOWEVENT_CLOSE: runtime.Quit(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // SDL can send both events for one resize. The size is queried afresh instead of taken from
    // the event, which carries window points, so handling both just sets the same value.
    case SDL_WINDOWEVENT_RESIZED: Screen::SetSize(DrawableWidth(), DrawableHeight()); break;
    default: break;
  }
}

void Window::HandleMouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    // Hover movement is dropped: the mouse yields Move samples only between a left press and its
    // release, as a finger would.
    if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return;
    PointerInput::Push({0, PointerSample::Move,
                        ToScreen(_window, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                        Now()});
    return;
  }
  const SDL_MouseButtonEvent& b = event.button;
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (down == _mouseDown) return;  // a release without a press (focus change) is not a tap
  _mouseDown = down;
  PointerInput::Push({0, down ? PointerSample::Down : PointerSample::Up,
                      ToScreen(_window, static_cast<float>(b.x), static_cast<float>(b.y)), Now()});
}

// Maps SDL's finger ids to small pointer ids. A known finger keeps its id; an unknown one gets -1
// unless allocate is set, which HandleTouch() does just for a press.
int Window::FingerId(SDL_FingerID finger, bool allocate) {
  if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  // Finds the lowest free id. The map is ordered by finger, not by id, so each clash restarts the
  // scan: with 0 and 2 in use, 0 clashes, 1 passes and is taken.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [key, used] : _fingers)
      if (used == id) {
        taken = true;
        ++id;
        break;
      }
  }
  _fingers[finger] = id;
  return id;
}

void Window::HandleTouch(const SDL_TouchFingerEvent& event) {
  const bool down = event.type == SDL_FINGERDOWN;
  const int id = FingerId(event.fingerId, down);
  if (id < 0) return;  // motion or release of a finger that went down before we were listening
  // SDL gives touch positions as fractions of the window with y down, so they scale directly by
  // the Screen size: y = 0.25 on a height of 1920 becomes 1440.
  const glm::vec2 position(event.x * static_cast<float>(Screen::Width()),
                           (1.0f - event.y) * static_cast<float>(Screen::Height()));
  const PointerSample::Phase phase = down                         ? PointerSample::Down
                                     : event.type == SDL_FINGERUP ? PointerSample::Up
                                                                  : PointerSample::Move;
  PointerInput::Push({id, phase, position, Now()});
  // Released after the Up sample has been pushed under this id; the next finger to go down may
  // then reuse it.
  if (event.type == SDL_FINGERUP) _fingers.erase(event.fingerId);
}

}  // namespace engine
