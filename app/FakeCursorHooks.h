#pragma once
// app/FakeCursorHooks.h — connects the fake pointer (game/screens/FakeCursor.h) to the window: its
// keys K, L and Space are the window's key presses, and it hides the system pointer through the
// window. Removed before the window closes, so the component never reaches a window that is gone.
namespace engine {
class Window;
}

namespace app {

void InstallFakeCursorHooks(engine::Window& window);
void RemoveFakeCursorHooks();

}  // namespace app
