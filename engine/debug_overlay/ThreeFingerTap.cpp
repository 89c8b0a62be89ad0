/*
 * Follows one touch gesture from the first finger down to the last finger up, and decides only on
 * that last lift.
 */
#include "engine/debug_overlay/ThreeFingerTap.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ThreeFingerTap::Reset() {
  _down.clear();
  _fingers = 0;
  _together = 0;
  _spoiled = false;
}

bool ThreeFingerTap::Feed(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (_down.empty()) {
        Reset();
        _start = finger.timestamp;
      }
      _down[finger.fingerId] = {finger.x, finger.y};
      // Lifts never lower this count, so a finger that leaves and returns counts as a fourth.
      if (++_fingers > 3) _spoiled = true;
      _together = std::max(_together, _down.size());
      return false;
    case SDL_FINGERMOTION: {
      auto it = _down.find(finger.fingerId);
      if (it != _down.end() && std::hypot(finger.x - it->second.x, finger.y - it->second.y) > MaxTravel)
        _spoiled = true;
      return false;
    }
    case SDL_FINGERUP: {
      if (_down.erase(finger.fingerId) == 0 || !_down.empty()) return false;
      // Unsigned subtraction survives the millisecond counter wrapping: 0xFFFFFF00 to 0x00000064
      // gives 356, within the limit.
      const bool tap = !_spoiled && _fingers == 3 && _together == 3 && finger.timestamp - _start <= MaxMilliseconds;
      Reset();
      return tap;
    }
    default: return false;
  }
}

}  // namespace engine
