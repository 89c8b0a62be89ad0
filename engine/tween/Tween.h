#pragma once
// engine/tween/Tween.h — one running animation of a value, and the handle callers keep to it.
//
// Features: eases (Ease.h), delays, loops (LoopType.h, -1 = forever), scaled or unscaled time,
// relative and "from" values, snapping, start/update/step/complete/kill callbacks, and a link to a
// scene object so that a tween dies with what it animates.
//
// When tweens move within the frame: once per frame, in the Runtime's FramePhase::AfterRoutines
// hook — after Update and routines, before LateUpdate. LateUpdate therefore sees this frame's
// tweened values. A tween created before that hook (between frames, in Start, Update or a routine)
// advances in the same frame by that frame's whole delta; one created later in the frame (in
// LateUpdate, or inside a tween callback while tweens are being advanced) first moves in the next
// frame. Scaled tweens advance by Time::DeltaTime(), unscaled ones (SetUpdate(TimeMode::Unscaled)) by
// Time::UnscaledDeltaTime(), so they keep running while the time scale is 0.
//
// Some design decisions:
//   - The runner keeps plain state slots in a pool; the handle only names a slot and its
//     generation. A handle stays valid after its tween died: the controls then do nothing and the
//     queries answer "not active". Callers may drop the handle; the tween runs on.
//   - Delay counts before the start value is read: the start value is taken when the delay ends,
//     so a tween queued behind another starts from where the first one left the value.
//   - A tween whose linked object was destroyed is killed quietly: no callback runs, because its
//     callbacks usually belong to the object that is gone.
//   - Every tween is killed once it completes; a completed tween's handle reports IsComplete().
//   - Controls on a tween that was placed in a sequence are ignored: the sequence drives it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/TimeMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class GameObject;
class Tween;
using TweenHandle = std::shared_ptr<Tween>;  // stays valid after the tween dies

class Tween {
 public:
  // Made by the runner (see Tweens.h for the shortcuts that create tweens).
  Tween(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings; the ones that shape the start (delay, relative, from) only count before it ---
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = infinite
  Tween& SetUpdate(TimeMode mode);                                // Unscaled: ignores Time::TimeScale()
  Tween& SetSnapping(bool snap);                                  // values rounded to whole units
  Tween& SetRelative(bool relative = true);                       // end value is an offset from the start value
  Tween& SetTarget(const void* target);  // for tweens::Kill(target); shortcuts set it themselves
  Tween& SetLink(GameObject& object);    // killed (quietly) when the object is destroyed
  // Plays from the given value to the current one. The current value is read, and the given one
  // applied, right away, so nothing shows the end value during a delay.
  Tween& From();

  // --- callbacks (one of each; setting again replaces) ---
  Tween& OnStart(std::function<void()> callback);         // when the delay ends and the start value is read
  Tween& OnUpdate(std::function<void()> callback);        // after each frame's new value was applied
  Tween& OnStepComplete(std::function<void()> callback);  // at the end of every loop
  Tween& OnComplete(std::function<void()> callback);      // at the end of the last loop
  Tween& OnKill(std::function<void()> callback);          // when it dies, also after completing

  // --- controls ---
  void Kill(bool complete = false);  // complete=true: jumps to the end value and runs OnComplete first
  void Complete();                   // jumps to the end value, runs OnComplete, dies
  void Pause();
  void Play();
  void Restart();            // back to the beginning, delay included, and plays
  void Goto(float seconds);  // to that point after the delay; keeps playing or paused

  // --- queries ---
  bool IsActive() const;                           // alive: neither killed nor completed
  bool IsPlaying() const;                          // alive and not paused
  bool IsComplete() const;                         // reached its end (also after it died of completing)
  float Duration(bool includeLoops = true) const;  // without the delay; infinite loops: infinity
  float Elapsed() const;                           // seconds played after the delay, all loops

  std::uint32_t Slot() const { return _slot; }
  std::uint32_t Generation() const { return _generation; }

 private:
  friend class TweenRunner;
  std::uint32_t _slot;
  std::uint32_t _generation;
  bool _completed = false;  // set by the runner when the tween dies of completing
};

}  // namespace engine
