/*
 * Draws the debug console over the game window with Dear ImGui and routes input to it. Attach sets
 * up the context and both backends, then registers two callbacks, one for SDL events and one for
 * drawing. Events update the pointer state and the next Draw feeds it to ImGui, so several events
 * can fall between two frames. Draw also records where the window and its widgets landed; the
 * event side uses that window rectangle to decide which presses belong to the console. Visibility
 * lives in DebugConsole, and a hidden console still tracks input.
 */
#include "engine/debug_overlay/DebugOverlay.h"

#include <algorithm>
#include <filesystem>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/debug_console/DebugConsole.h"
#include "engine/debug_overlay/DebugOptionWidget.h"
#include "engine/render/detail/Gl.h"
#include "engine/window/Presentation.h"

namespace engine {
namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void LoadFont(int windowHeight) {
  ImGuiIO& io = ImGui::GetIO();
  // ImGui's built-in font is 13 px: too small to read on a phone-sized window.
  const float size = static_cast<float>(std::clamp(windowHeight / 60, 13, 22));
  if (std::filesystem::exists(FontPath) && io.Fonts->AddFontFromFileTTF(FontPath, size) != nullptr) return;
  io.Fonts->AddFontDefault();
}

bool IsPointerEvent(Uint32 type) {
  return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
         type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

bool IsKeyboardEvent(Uint32 type) { return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT; }

}  // namespace

DebugOverlay::DebugOverlay(Presentation& presentation, DebugConsole& console)
    : _presentation(presentation), _console(console) {}

std::unique_ptr<DebugOverlay> DebugOverlay::Attach(Presentation& presentation, DebugConsole& console,
                                                   std::string* error) {
  std::unique_ptr<DebugOverlay> self(new DebugOverlay(presentation, console));
  Window& window = presentation.GetWindow();
  IMGUI_CHECKVERSION();
  self->_context = ImGui::CreateContext();
  ImGui::SetCurrentContext(self->_context);
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  LoadFont(window.DrawableHeight());
  self->_sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), SDL_GL_GetCurrentContext());
  // True only if the SDL backend started too, so _glBackend stands for the whole setup.
  self->_glBackend = self->_sdlBackend && ImGui_ImplOpenGL3_Init(detail::GlslVersionName);
  if (!self->_glBackend) {
    *error = "Dear ImGui cannot draw in this window's OpenGL context";
    return nullptr;  // the destructor undoes what was set up
  }
  DebugOverlay* overlay = self.get();
  // Registered last, so neither callback can run on a half-built overlay. They hold the object's
  // address, which stays the same when the unique_ptr moves.
  window.SetEventFilter([overlay](const SDL_Event& event) { return overlay->HandleEvent(event); });
  presentation.SetOverlay([overlay] { overlay->Draw(); });
  return self;
}

DebugOverlay::~DebugOverlay() {
  // Undoes Attach in reverse, as far as it got: the callbacks exist only if _glBackend is set, and
  // they go first because they point at this object.
  if (_glBackend) {
    _presentation.GetWindow().SetEventFilter(nullptr);
    _presentation.SetOverlay(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
  }
  if (_sdlBackend) ImGui_ImplSDL2_Shutdown();
  if (_context != nullptr) ImGui::DestroyContext(_context);
}

bool DebugOverlay::IsOverConsole(float x, float y) const {
  return x >= _rect.minX && x < _rect.maxX && y >= _rect.minY && y < _rect.maxY;
}

const DebugOverlay::Rect* DebugOverlay::WidgetRect(std::string_view category, std::string_view name) const {
  for (const DrawnWidget& widget : _widgets)
    if (widget.category == category && widget.name == name) return &widget.rect;
  return nullptr;
}

bool DebugOverlay::IsToggleKey(const SDL_Event& event) const {
  // Auto-repeat is skipped, or holding the key would flip the console on and off.
  return event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
         (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE);
}

// Returns true for events that belong to the console. The pointer is tracked even while the
// console is hidden or the event is passed on, so a release outside the window still ends the
// press.
bool DebugOverlay::HandleEvent(const SDL_Event& event) {
  ImGui::SetCurrentContext(_context);
  if (IsToggleKey(event)) {
    _console.ToggleVisible();
    return true;
  }
  if (_tap.Feed(event)) _console.ToggleVisible();
  if (IsPointerEvent(event.type)) {
    TrackPointer(event);
  } else {
    ImGui_ImplSDL2_ProcessEvent(&event);  // keys, text and the wheel; the pointer is ours
  }
  if (!_console.IsVisible()) return false;
  // Of the pointer events just presses are claimed; a release or a move returns false even over
  // the console, although the tracked pointer has taken it in.
  if (IsPressOverConsole(event)) return true;
  if (event.type == SDL_MOUSEWHEEL) return true;
  return IsKeyboardEvent(event.type) && ImGui::GetIO().WantTextInput;
}

bool DebugOverlay::IsPressOverConsole(const SDL_Event& event) const {
  if (event.type == SDL_MOUSEBUTTONDOWN)
    return IsOverConsole(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  if (event.type != SDL_FINGERDOWN) return false;
  int w = 1, h = 1;
  SDL_GetWindowSize(_presentation.GetWindow().Handle(), &w, &h);
  // SDL gives finger positions as 0 to 1 of the window: 0.5 in a window 400 wide is 200.
  return IsOverConsole(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
}

// The mouse, or the first finger while no other finger leads, is ImGui's pointer.
void DebugOverlay::TrackPointer(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // SDL may also report a touch as mouse events; those carry SDL_TOUCH_MOUSEID and are
      // dropped, as the finger events already cover them.
      if (_pointer.byFinger || event.motion.which == SDL_TOUCH_MOUSEID) return;
      _pointer.x = static_cast<float>(event.motion.x);
      _pointer.y = static_cast<float>(event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (_pointer.byFinger || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      _pointer.x = static_cast<float>(event.button.x);
      _pointer.y = static_cast<float>(event.button.y);
      _pointer.held = down;
      // Remembers a press that is released before the next frame, which held alone would miss.
      _pointer.pressedSinceFrame |= down;
      return;
    }
    default: break;
  }
  const SDL_TouchFingerEvent& finger = event.tfinger;
  if (event.type == SDL_FINGERDOWN && !_pointer.byFinger) {
    _pointer.byFinger = true;
    _pointer.finger = finger.fingerId;
    _pointer.held = true;
    _pointer.pressedSinceFrame = true;
  } else if (!_pointer.byFinger || finger.fingerId != _pointer.finger) {
    return;
  }
  int w = 1, h = 1;
  SDL_GetWindowSize(_presentation.GetWindow().Handle(), &w, &h);
  _pointer.x = finger.x * static_cast<float>(w);
  _pointer.y = finger.y * static_cast<float>(h);
  if (event.type == SDL_FINGERUP) {
    _pointer.held = false;
    _pointer.byFinger = false;
  }
}

// A press where the pointer was not last frame (a tap, or a quick move and click) is shown to
// ImGui one frame late: tab items ignore a press unless they, or nothing, were hovered the frame
// before.
void DebugOverlay::FeedPointer() {
  ImGuiIO& io = ImGui::GetIO();
  const bool moved = _pointer.x != _fed.x || _pointer.y != _fed.y;
  io.MousePos = ImVec2(_pointer.x, _pointer.y);
  _fed.x = _pointer.x;
  _fed.y = _pointer.y;
  // A quick tap at a new spot takes three frames: the first moves the pointer with the button up
  // and keeps the flag, the second presses and clears it, the third releases. A drag is not held
  // back, as its flag is already cleared.
  if (moved && _pointer.pressedSinceFrame) {
    io.MouseDown[0] = false;
    return;
  }
  io.MouseDown[0] = _pointer.held || _pointer.pressedSinceFrame;
  _pointer.pressedSinceFrame = false;
}

void DebugOverlay::Draw() {
  _widgets.clear();
  if (!_console.IsVisible()) {
    _rect = {};
    return;
  }
  ImGui::SetCurrentContext(_context);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Comes after the SDL backend's new frame, so these pointer values are the last written before
  // ImGui::NewFrame reads them.
  FeedPointer();
  ImGui::NewFrame();
  DrawConsoleWindow();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::DrawOptions(const std::string& category) {
  // Options in different categories may share a name; the category keeps their IDs apart.
  ImGui::PushID(category.c_str());
  for (const DebugOption* option : _console.Options(category)) {
    DrawDebugOption(*option);
    RecordWidget(category, option->name);
  }
  ImGui::PopID();
}

void DebugOverlay::RecordWidget(const std::string& category, const std::string& name) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  _widgets.push_back({category, name, {min.x, min.y, max.x, max.y}});
}

void DebugOverlay::DrawConsoleWindow() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // In a 400 x 800 display the margin is 8 and the window 384 x 640.
  const float margin = std::min(display.x, display.y) * 0.02f;
  ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(display.x - 2 * margin, display.y * 0.8f), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.9f);
  bool open = true;
  ImGui::Begin("Debug Console", &open,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  _rect = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
  if (ImGui::BeginTabBar("pages")) {
    DrawTabs();
    ImGui::EndTabBar();
  }
  ImGui::End();
  // ImGui clears open when the close button is clicked.
  if (!open) _console.SetVisible(false);
}

void DebugOverlay::DrawTabs() {
  const std::vector<std::string> categories = _console.Categories();
  // A category is listed because some option names it, so front() exists; the first option by sort
  // decides for the whole category.
  auto placementOf = [this](const std::string& category) { return _console.Options(category).front()->placement; };
  if (ImGui::BeginTabItem("Options")) {
    for (const std::string& category : categories) {
      if (placementOf(category) != DebugPlacement::Options) continue;
      if (ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) DrawOptions(category);
    }
    ImGui::EndTabItem();
  }
  for (const std::string& category : categories) {
    if (placementOf(category) != DebugPlacement::OwnTab) continue;
    const bool selected = ImGui::BeginTabItem(category.c_str());
    // Recorded before the page's content, while the tab itself is still ImGui's last item.
    RecordWidget("", category);
    if (!selected) continue;
    DrawOptions(category);
    ImGui::EndTabItem();
  }
}

}  // namespace engine
