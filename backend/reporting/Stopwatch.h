#pragma once
// backend/reporting/Stopwatch.h — a monotonic stopwatch on the engine's real-time clock.
//
// The engine's real time is monotonic and, under a virtual clock (tests, simulations), advances
// only with the frame loop, so foreground time can be measured without real waiting.
#include "engine/core/Time.h"

namespace TarvoGM {

class Stopwatch {
 public:
  bool IsRunning() const { return _running; }

  void Start() {
    if (_running) return;
    _startedAt = engine::Time::RealtimeSinceStartup();
    _running = true;
  }

  void Stop() {
    if (!_running) return;
    _accumulated += engine::Time::RealtimeSinceStartup() - _startedAt;
    _running = false;
  }

  void Reset() {
    _accumulated = 0.0;
    _running = false;
  }

  void Restart() {
    Reset();
    Start();
  }

  double ElapsedSeconds() const {
    return _running ? _accumulated + (engine::Time::RealtimeSinceStartup() - _startedAt) : _accumulated;
  }

 private:
  double _accumulated = 0.0;
  double _startedAt = 0.0;
  bool _running = false;
};

}  // namespace TarvoGM
