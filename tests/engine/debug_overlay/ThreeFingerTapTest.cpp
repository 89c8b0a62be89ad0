/*
 * Replays scripted finger events through a fresh ThreeFingerTap and checks how many taps it
 * reports. One test walks a table of cases, and Taps turns each row into SDL events in order and
 * counts the calls to Feed that return true. Times and positions come from the rows, not from a
 * clock or a device.
 */
#include "engine/debug_overlay/ThreeFingerTap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Touch {
  Uint32 type;
  SDL_FingerID finger;
  Uint32 ms;
  // A row that names no position keeps its finger still at 0.5, 0.5.
  float x = 0.5f, y = 0.5f;
};

// How many taps a sequence of finger events makes.
int Taps(const std::vector<Touch>& touches) {
  engine::ThreeFingerTap tap;
  int taps = 0;
  for (const Touch& t : touches) {
    SDL_Event e{};
    e.type = t.type;
    e.tfinger.fingerId = t.finger;
    e.tfinger.timestamp = t.ms;
    e.tfinger.x = t.x;
    e.tfinger.y = t.y;
    if (tap.Feed(e)) ++taps;
  }
  return taps;
}

constexpr Uint32 Down = SDL_FINGERDOWN, Up = SDL_FINGERUP, Move = SDL_FINGERMOTION;

TEST(ThreeFingerTap, OnlyAQuickStillTapOfExactlyThreeFingersCounts) {
  struct Case {
    const char* name;
    std::vector<Touch> touches;
    int taps;
  };
  // The failing rows break one condition at a time. The swipe ends after 50 ms but moves finger 2
  // from 0.5 to 0.7, while the long hold never moves but lifts at 600 ms. In "never three at once"
  // finger 1 lifts at 30 ms, before finger 3 lands at 40 ms.
  const Case cases[] = {
      {"three fingers", {{Down, 1, 0}, {Down, 2, 10}, {Down, 3, 20}, {Up, 1, 100}, {Up, 2, 110}, {Up, 3, 120}}, 1},
      {"twice",
       {{Down, 1, 0},
        {Down, 2, 0},
        {Down, 3, 0},
        {Up, 1, 50},
        {Up, 2, 50},
        {Up, 3, 50},
        {Down, 4, 900},
        {Down, 5, 900},
        {Down, 6, 900},
        {Up, 4, 950},
        {Up, 5, 950},
        {Up, 6, 950}},
       2},
      {"two fingers", {{Down, 1, 0}, {Down, 2, 10}, {Up, 1, 100}, {Up, 2, 110}}, 0},
      {"four fingers",
       {{Down, 1, 0}, {Down, 2, 0}, {Down, 3, 0}, {Down, 4, 0}, {Up, 1, 50}, {Up, 2, 50}, {Up, 3, 50}, {Up, 4, 50}},
       0},
      {"held too long", {{Down, 1, 0}, {Down, 2, 0}, {Down, 3, 0}, {Up, 1, 600}, {Up, 2, 600}, {Up, 3, 600}}, 0},
      {"a swipe",
       {{Down, 1, 0}, {Down, 2, 0}, {Down, 3, 0}, {Move, 2, 40, 0.5f, 0.7f}, {Up, 1, 50}, {Up, 2, 50}, {Up, 3, 50}},
       0},
      {"never three at once", {{Down, 1, 0}, {Down, 2, 0}, {Up, 1, 30}, {Down, 3, 40}, {Up, 2, 50}, {Up, 3, 60}}, 0},
      {"a spoiled gesture does not spoil the next",
       {{Down, 1, 0},
        {Down, 2, 0},
        {Up, 1, 10},
        {Up, 2, 10},
        {Down, 1, 100},
        {Down, 2, 100},
        {Down, 3, 100},
        {Up, 1, 150},
        {Up, 2, 150},
        {Up, 3, 150}},
       1},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure, since all rows share one EXPECT_EQ.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Taps(c.touches), c.taps);
  }
}

}  // namespace
