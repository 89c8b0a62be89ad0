#pragma once
// engine/window/Window.h — the SDL window with its GL 3.3 core context, and the platform events
// it turns into engine input and application events.
//
// PumpEvents() (run in the EarlyUpdate hook) maps:
//   left mouse button and touches -> PointerInput samples (Screen pixels, origin bottom-left)
//   Escape or the Android back key -> BackKey::Press(), once per press
//   minimise / restore              -> Runtime::SetApplicationPaused(true / false)
//   focus gained / lost             -> Runtime::SetApplicationFocused
//   close                           -> Runtime::Quit()
//   resize                          -> Screen::SetSize(drawable size)
// An event filter (the debug console) sees every event first and may keep it from the game.
//
// Design decisions:
// - SDL's synthetic mouse events for touches are switched off, so a finger is one pointer, not two.
// - Without a display (no DISPLAY or WAYLAND_DISPLAY) SDL is pointed at its offscreen EGL driver,
//   which renders on Mesa's software rasteriser; screenshots and pixel tests work there too.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

namespace engine {

class Runtime;

struct WindowOptions {
  std::string title = "Boxwind";
  int width = 540;  // a portrait phone
  int height = 960;
  bool resizable = true;
  bool hidden = false;  // tests and screenshots need no visible window
  bool vsync = true;
};

class Window {
 public:
  // nullptr with *error when SDL, the window or the GL context cannot be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Returns true for an event the game must not see.
  using EventFilter = std::function<bool(const SDL_Event&)>;
  void SetEventFilter(EventFilter filter) { _filter = std::move(filter); }

  void PumpEvents(Runtime& runtime);
  // Keys that went down (not repeats) during the last PumpEvents and reached the game.
  bool WasKeyPressed(SDL_Keycode key) const { return _keysPressed.count(key) != 0; }
  void SetSystemCursorVisible(bool visible);
  void Swap();
  int DrawableWidth() const;
  int DrawableHeight() const;
  bool HasVsync() const { return _vsync; }
  // Switches waiting for the display's refresh on or off; on stays off where the driver refuses.
  void SetVsync(bool on);
  SDL_Window* Handle() const { return _window; }

 private:
  Window() = default;
  void Dispatch(const SDL_Event& event, Runtime& runtime);
  void HandleWindowEvent(const SDL_WindowEvent& event, Runtime& runtime);
  void HandleMouse(const SDL_Event& event);
  void HandleTouch(const SDL_TouchFingerEvent& event);
  int FingerId(SDL_FingerID finger, bool allocate);

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  unsigned _generation = 0;
  bool _vsync = false;
  bool _vsyncRequested = false;
  bool _mouseDown = false;
  std::map<SDL_FingerID, int> _fingers;
  std::set<SDL_Keycode> _keysPressed;
  EventFilter _filter;
};

}  // namespace engine
