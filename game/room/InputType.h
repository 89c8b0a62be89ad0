#pragma once
// game/room/InputType.h — how the input controller turns a drag position into a direction.
namespace Game::Scripts {

enum class InputType {
  LocalJoystick = 0,      // relative to where the finger went down
  ScreenSpace = 1,        // relative to the screen centre
  ScaledScreenSpace = 2,  // position divided by the screen size: 0..1 on both axes
};

}  // namespace Game::Scripts
