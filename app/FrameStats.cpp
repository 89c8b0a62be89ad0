/*
 * Hooks the EarlyUpdate phase, stores the gaps between successive calls and sorts a copy of them
 * into a summary on request. The hook captures this, so the destructor removes it and the runtime
 * has to outlive the object.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace app {
namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

FrameStats::FrameStats(engine::Runtime& runtime) : _runtime(runtime) {
  _hook = runtime.AddFrameHook(engine::FramePhase::EarlyUpdate, [this] {
    const double now = Now();
    // The first call has no predecessor (_last is -1) and only sets the mark, so 5 calls give 4
    // samples.
    if (_last >= 0) _milliseconds.push_back((now - _last) * 1000.0);
    _last = now;
  });
}

FrameStats::~FrameStats() { _runtime.RemoveFrameHook(engine::FramePhase::EarlyUpdate, _hook); }

std::string FrameStats::Report() const {
  if (_milliseconds.empty()) return "frame stats: no frames";
  std::vector<double> sorted = _milliseconds;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double fraction) {
    // Rounds down to a real sample: with 4 samples the median is index 1 (from 1.5) and the 99th
    // percentile index 2 (from 2.97).
    return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
  };
  const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > BudgetMilliseconds; });
  return fmt::format(
      "frame stats: {} frames, median {:.3f} ms, 99th percentile {:.3f} ms, worst {:.3f} ms, "
      "{} over the {} ms budget",
      sorted.size(), at(0.5), at(0.99), sorted.back(), over, BudgetMilliseconds);
}

}  // namespace app
