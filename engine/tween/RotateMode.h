#pragma once
// engine/tween/RotateMode.h — how a rotation tween gets from the start angles to the end angles.
#include <cstdint>

namespace engine::tweens {

enum class RotateMode : std::uint8_t {
  Fast,           // each Euler angle takes the short way round (never more than 180 degrees)
  FastBeyond360,  // the angles are played as given: 0 -> 720 spins twice
  LocalAxisAdd,   // the given angles are added about the object's own axes
};

}  // namespace engine::tweens
