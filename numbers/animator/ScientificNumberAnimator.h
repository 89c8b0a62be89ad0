#pragma once
// numbers/animator/ScientificNumberAnimator.h — a text that counts smoothly from its value to a new one.
//
// The animator keeps the value a text shows and, on UpdateValue, moves it to the target over the
// given seconds of game time, re-formatting the text every frame, and lands exactly on the target.
//
// Design decisions:
// - The per-frame routine runs on the host component (`Behaviour`, normally the text component
//   itself), so it dies with that component. The text is written through `SetText`, a plain
//   function the owner binds to its text component: this target needs the engine's routines and
//   clock, nothing of its user interface.
// - Interrupting an animation stops its routine and starts a new one from the value shown at that
//   moment; the interrupted call's completion stays pending and runs when the new animation
//   completes, before the new call's, in call order.
// - Completion handlers run once each, after the animation is marked finished, so a handler may
//   start the next count at once.
// - The value is held by value: the animator never writes into the caller's ScientificFloat.
//   The animator's own value is changed in place when a count lands, so its PropertyChanged
//   listeners hear about it.
// - When the host component is gone there are no frames to count on: UpdateValue then lands on the
//   target at once and completes, so nobody waits forever.
// - Destroying the animator stops its routine and runs the pending completions, as Dispose does.
// - Frame thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHost.h"
#include "numbers/ScientificFloat.h"
#include "numbers/ScientificFloatFormatter.h"

namespace engine {
class Component;
}

namespace Halvek::FloatingPoint {

class ScientificNumberAnimator {
 public:
  using TextSetter = std::function<void(const std::string& text)>;
  using Callback = std::function<void()>;

  // Shows Formatter(value) at once. An empty formatter means DefaultFormatter().
  ScientificNumberAnimator(engine::Component& behaviour, TextSetter setText, ScientificFloat value,
                           ScientificFloatFormatter formatter = {});
  ScientificNumberAnimator(const ScientificNumberAnimator&) = delete;
  ScientificNumberAnimator& operator=(const ScientificNumberAnimator&) = delete;
  ~ScientificNumberAnimator();

  // Extensions::Beautify(value, 2): up to two decimals and a k/m/b/t suffix.
  static const ScientificFloatFormatter& DefaultFormatter();

  // Stores the formatter (empty: the default) and shows the value with it at once.
  void SetFormat(ScientificFloatFormatter formatter);
  const ScientificFloat& GetValue() const { return _value; }
  const ScientificFloatFormatter& Formatter() const { return _formatter; }
  engine::Component* Behaviour() const { return _behaviour.Get(); }  // null once the host is gone
  bool IsAnimating() const { return _updateRoutine != 0; }

  // Counts from the value shown now to `to` over `timer` seconds, then calls onComplete.
  // A timer of 0 or less lands on `to` and completes before returning.
  void UpdateValue(const ScientificFloat& to, float timer, Callback onComplete = {});
  // Runs every pending completion now. A running animation goes on.
  void Dispose();

 private:
  engine::Routine UpdateRoutine(std::uint64_t generation, ScientificFloat to, ScientificFloat difference, float timer);
  void StopRunning();
  void Land(const ScientificFloat& to);
  void ShowValue();
  void RaiseUpdateComplete();

  std::vector<Callback> _updateComplete;      // pending completions, in call order
  engine::RoutineId _updateRoutine = 0;       // the animation now running, 0 for none
  std::uint64_t _generation = 0;              // counts UpdateValue calls: a stale routine sees it changed
  engine::Ref<engine::Component> _behaviour;  // host of the per-frame routine
  ScientificFloatFormatter _formatter;        // turns the value into display text
  TextSetter _setText;                        // writes into the bound text component
  ScientificFloat _value;                     // the value now shown
};

}  // namespace Halvek::FloatingPoint
