#pragma once
// app/FrameStats.h — how long the frames of a run took, for --frame-stats.
//
// Measures real time from one frame's input phase to the next one's, which on the fixed-step
// clock (frames back to back) is the CPU cost of a whole frame: fixed steps, game logic, UI,
// tweens and, with a window, rendering. Printed at the end as the median, the 99th percentile and
// the worst frame against the 16.7 ms of a 60 Hz frame.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace app {

class FrameStats {
 public:
  explicit FrameStats(engine::Runtime& runtime);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  static constexpr double BudgetMilliseconds = 16.7;  // one frame at 60 Hz

  std::string Report() const;

 private:
  engine::Runtime& _runtime;
  engine::HandlerId _hook = 0;
  double _last = -1;
  std::vector<double> _milliseconds;
};

}  // namespace app
