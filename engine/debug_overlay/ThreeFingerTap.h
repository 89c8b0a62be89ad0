#pragma once
// engine/debug_overlay/ThreeFingerTap.h — recognises a three-finger tap: the touch-screen way to
// open and close the debug console, where there is no F1 key.
//
// A tap is exactly three fingers down together, all lifted within MaxSeconds of the first touch,
// none having slid farther than MaxTravel (a fraction of the screen). A fourth finger, a slow
// hold or a swipe is not a tap. Fed with SDL's finger events; the times are the events' own, so
// tests need no clock.
#include <cstddef>
#include <map>

#include <SDL.h>

namespace engine {

class ThreeFingerTap {
 public:
  static constexpr Uint32 MaxMilliseconds = 500;
  static constexpr float MaxTravel = 0.05f;

  // True when this event completes a tap.
  bool Feed(const SDL_Event& event);

 private:
  struct Finger {
    float x = 0, y = 0;
  };
  void Reset();

  std::map<SDL_FingerID, Finger> _down;  // fingers of the gesture still down
  int _fingers = 0;                      // fingers that took part in the gesture
  std::size_t _together = 0;             // most fingers down at once
  Uint32 _start = 0;
  bool _spoiled = false;
};

}  // namespace engine
