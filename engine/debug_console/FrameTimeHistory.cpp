/*
 * Keeps recent frame lengths in a ring that the Render hook fills.
 */
#include "engine/debug_console/FrameTimeHistory.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

FrameTimeHistory::FrameTimeHistory(Runtime& runtime) : _runtime(runtime) {
  _ring.reserve(Capacity);
  _hook = runtime.AddFrameHook(FramePhase::Render, [this] { Record(Time::UnscaledDeltaTime()); });
}

// The hook captures this, so it must go before the object does.
FrameTimeHistory::~FrameTimeHistory() { _runtime.RemoveFrameHook(FramePhase::Render, _hook); }

void FrameTimeHistory::Record(float seconds) {
  const float milliseconds = seconds * 1000.0f;
  if (_ring.size() < Capacity) {
    _ring.push_back(milliseconds);
    return;
  }
  _ring[_next] = milliseconds;
  _next = (_next + 1) % Capacity;
}

std::vector<float> FrameTimeHistory::Milliseconds() const {
  std::vector<float> out;
  out.reserve(_ring.size());
  // With _next at 2, entries 2 to 299 come first, then 0 and 1; until the ring is full _next is 0
  // and the second copy is empty.
  out.insert(out.end(), _ring.begin() + static_cast<std::ptrdiff_t>(_next), _ring.end());
  out.insert(out.end(), _ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_next));
  return out;
}

}  // namespace engine
