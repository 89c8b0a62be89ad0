#pragma once
// engine/debug_overlay/DebugOverlay.h — draws the debug console with Dear ImGui over the game.
//
// F1 or the backquote key opens and closes it; on a touch screen a three-finger tap does. The
// console lists the registry's categories (engine/debug_console/DebugConsole.h): the options page
// with one collapsible section per category, then a tab for every category placed on a tab of its
// own. Whether it shows is the registry's visible flag, so the game and tests can open it too.
//
// Design decisions:
// - It sits between the window's event pump and the game (Window::SetEventFilter): a press that
//   lands on the console window never becomes a pointer sample, so the game cannot see it, while
//   a press that started in the game and is released over the console still ends in the game.
//   Keys go to the console only while one of its fields is being edited.
// - ImGui is told where the pointer is from the events themselves rather than from SDL's global
//   mouse state, so a touch drives the console like the mouse, and a press and release within one
//   frame still clicks.
// - No imgui.ini: the console's layout follows the window, never a file in the working directory.
// - Without a window (headless) there is no overlay; the registry alone still works.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/debug_overlay/ThreeFingerTap.h"

struct ImGuiContext;

namespace engine {

class DebugConsole;
class Presentation;

class DebugOverlay {
 public:
  // Hooks into the presentation's window and frame; nullptr with *error when ImGui cannot draw in
  // its GL context. Destroy it before the presentation.
  static std::unique_ptr<DebugOverlay> Attach(Presentation& presentation, DebugConsole& console, std::string* error);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  // Whether a point of the window (SDL window coordinates, origin top-left) lies on the console
  // as it was last drawn.
  bool IsOverConsole(float x, float y) const;
  // The window coordinates of an option's widget as last drawn, for tests and automation; nullptr
  // when it was not drawn (hidden, folded away or on another tab). The tab of a page is the widget
  // named after its category, in the category "".
  struct Rect {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
  };
  const Rect* WidgetRect(std::string_view category, std::string_view name) const;

 private:
  struct Pointer {
    float x = -1, y = -1;
    bool held = false;
    bool pressedSinceFrame = false;  // a press and release within one frame still clicks
    SDL_FingerID finger = 0;
    bool byFinger = false;
  };
  struct DrawnWidget {
    std::string category, name;
    Rect rect;
  };

  DebugOverlay(Presentation& presentation, DebugConsole& console);
  bool HandleEvent(const SDL_Event& event);
  bool IsToggleKey(const SDL_Event& event) const;
  bool IsPressOverConsole(const SDL_Event& event) const;
  void TrackPointer(const SDL_Event& event);
  void Draw();
  void DrawConsoleWindow();
  void FeedPointer();
  void DrawTabs();
  void DrawOptions(const std::string& category);
  void RecordWidget(const std::string& category, const std::string& name);

  Presentation& _presentation;
  DebugConsole& _console;
  ImGuiContext* _context = nullptr;
  bool _sdlBackend = false;
  bool _glBackend = false;
  ThreeFingerTap _tap;
  Pointer _pointer;
  struct {
    float x = -1, y = -1;
  } _fed;                             // the position ImGui was given last frame
  Rect _rect;                         // empty while hidden
  std::vector<DrawnWidget> _widgets;  // of the last frame
};

}  // namespace engine
