/*
 * Drives a set of pointer images from one small input record per frame. Update gathers the pointer
 * position and the hooked keys into a FrameInput, and Step applies it, so Step can also be run
 * with made-up input. The images are held as plain pointers and are not owned here.
 */
#include "game/screens/FakeCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"

namespace Game::Scripts {

// The hook is a function-local static shared by all cursors; while it is empty, Update leaves the
// key flags false.
FakeCursor::KeyPressedHook& FakeCursor::KeyPressed() {
  static KeyPressedHook hook;
  return hook;
}

FakeCursor::SystemCursorHook& FakeCursor::SetSystemCursorVisible() {
  static SystemCursorHook hook;
  return hook;
}

void FakeCursor::ShowSystemCursor(bool visible) {
  if (SetSystemCursorVisible()) SetSystemCursorVisible()(visible);
}

void FakeCursor::OnEnable() {
  ShowSystemCursor(false);
  ShowOnlyCurrent();
  _enabled = true;
}

void FakeCursor::OnDisable() { ShowSystemCursor(true); }

void FakeCursor::Update() {
  FrameInput input;
  input.pointer = engine::Input::PointerPosition();
  if (const auto& pressed = KeyPressed()) {
    input.previous = pressed(Key::K);
    input.next = pressed(Key::L);
    input.toggle = pressed(Key::Space);
  }
  Step(input);
}

void FakeCursor::Step(const FrameInput& input) {
  auto& transform = GetTransform();
  // Only x and y follow the pointer; z is kept.
  transform.SetPosition({input.pointer.x, input.pointer.y, transform.Position().z});
  const int count = static_cast<int>(_cursors.size());
  // One action is taken per frame: previous wins over next, and next over toggle.
  if (input.previous && count > 0) {
    // With three images, 0 wraps to 2 and 2 steps to 1; an index beyond the list, such as 7, also
    // lands on 2.
    currentCursor = currentCursor <= 0 || currentCursor >= count ? count - 1 : currentCursor - 1;
    ShowOnlyCurrent();
  } else if (input.next && count > 0) {
    currentCursor = currentCursor + 1 >= count || currentCursor < 0 ? 0 : currentCursor + 1;
    ShowOnlyCurrent();
  } else if (input.toggle) {
    // Uses the state before the flip: if the fake pointer was on, the system one appears and the
    // image is hidden.
    ShowSystemCursor(_enabled);
    SetCurrentActive(!_enabled);
    _enabled = !_enabled;
  }
}

void FakeCursor::ShowOnlyCurrent() {
  for (auto* cursor : _cursors) {
    if (cursor != nullptr) cursor->SetActive(false);
  }
  SetCurrentActive(true);
}

// An index outside the images (authored wrong) shows none rather than reading past the end.
void FakeCursor::SetCurrentActive(bool active) {
  if (currentCursor < 0 || currentCursor >= static_cast<int>(_cursors.size())) return;
  if (auto* cursor = _cursors[static_cast<std::size_t>(currentCursor)]) cursor->SetActive(active);
}

}  // namespace Game::Scripts
