/*
 * Maps the fake cursor's key names to SDL key codes and fills its two static hooks with lambdas.
 * Both lambdas hold the window by reference, and a second install replaces the first.
 */
#include "app/FakeCursorHooks.h"

#include <SDL.h>

#include "engine/window/Window.h"
#include "game/screens/FakeCursor.h"

namespace app {
namespace {

using Game::Scripts::FakeCursor;

SDL_Keycode KeyOf(FakeCursor::Key key) {
  switch (key) {
    case FakeCursor::Key::K: return SDLK_k;
    case FakeCursor::Key::L: return SDLK_l;
    case FakeCursor::Key::Space: return SDLK_SPACE;
  }
  // A key without a case maps to no real key.
  return SDLK_UNKNOWN;
}

}  // namespace

void InstallFakeCursorHooks(engine::Window& window) {
  FakeCursor::KeyPressed() = [&window](FakeCursor::Key key) { return window.WasKeyPressed(KeyOf(key)); };
  FakeCursor::SetSystemCursorVisible() = [&window](bool visible) { window.SetSystemCursorVisible(visible); };
}

void RemoveFakeCursorHooks() {
  FakeCursor::KeyPressed() = nullptr;
  FakeCursor::SetSystemCursorVisible() = nullptr;
}

}  // namespace app
