#pragma once
// engine/debug_console/FrameTimeHistory.h — the real length of the last frames, for the console's
// frame time graph.
//
// A per-run service (runtime.Service<FrameTimeHistory>()): made on first use, it records every
// frame from then on in its Render hook, so the graph costs nothing in a run that never asks.
#include <cstddef>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Runtime;

class FrameTimeHistory {
 public:
  static constexpr std::size_t Capacity = 300;

  explicit FrameTimeHistory(Runtime& runtime);
  ~FrameTimeHistory();
  FrameTimeHistory(const FrameTimeHistory&) = delete;
  FrameTimeHistory& operator=(const FrameTimeHistory&) = delete;

  void Record(float seconds);
  // Milliseconds, oldest first; at most Capacity.
  std::vector<float> Milliseconds() const;

 private:
  Runtime& _runtime;
  HandlerId _hook = 0;
  std::vector<float> _ring;  // milliseconds
  std::size_t _next = 0;     // where the next sample goes once the ring is full
};

}  // namespace engine
