/*
 * Turns calls on a tween handle into changes of the runner's pooled state. Each call looks the
 * state up again by slot and generation, so a handle whose tween has died changes nothing and the
 * queries fall back to defaults. Settings are written straight into the state, while controls
 * first pass Controllable(), which refuses tweens driven by a sequence.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenRunner.h"

namespace engine {
namespace {

using State = TweenRunner::State;

TweenRunner& Runner() { return TweenRunner::Instance(); }

// The state of a tween that may still be controlled on its own: alive and not inside a sequence.
State* Controllable(const Tween& tween, const char* what) {
  // Null covers both a dead tween and one inside a sequence, but only the second is logged.
  State* s = TweenRunner::FindLive(tween);
  if (s != nullptr && s->parent != tween_detail::kNoSlot) {
    log::Warning(std::string("Tween: ") + what + " ignored: the tween plays inside a sequence");
    return nullptr;
  }
  return s;
}

bool NotStarted(const State& s, const char* what) {
  if (!s.started) return true;
  log::Warning(std::string("Tween: ") + what + " ignored: the tween has started");
  return false;
}

}  // namespace

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (State* s = TweenRunner::FindLive(*this)) {
    s->ease = ease;
    s->overshoot = overshoot;
    s->period = period;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Elapsed time includes the delay, so changing the delay in mid-play would make the value jump.
  if (State* s = TweenRunner::FindLive(*this); s != nullptr && NotStarted(*s, "SetDelay"))
    s->delay = TweenRunner::Seconds(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (State* s = TweenRunner::FindLive(*this)) {
    if (loops < 0 && s->parent != tween_detail::kNoSlot) {
      log::Warning("Tween: endless loops inside a sequence play once");
      loops = 1;
    }
    // Any negative count is stored as -1, and 0 becomes 1.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
  if (State* s = TweenRunner::FindLive(*this)) s->unscaled = mode == TimeMode::Unscaled;
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (State* s = TweenRunner::FindLive(*this)) s->snapping = snap;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (State* s = TweenRunner::FindLive(*this); s != nullptr && NotStarted(*s, "SetRelative")) s->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (State* s = TweenRunner::FindLive(*this)) s->target = target;
  return *this;
}

Tween& Tween::SetLink(GameObject& object) {
  if (State* s = TweenRunner::FindLive(*this)) {
    s->life = object.LifeToken();
    s->linked = true;
  }
  return *this;
}

// Swaps the ends: with a current value of 2 and a given one of 5 it plays 5 to 2. The relative
// flag is read here, so SetRelative() must come first; then it plays 7 to 2.
Tween& Tween::From() {
  if (State* s = TweenRunner::FindLive(*this)) Runner().ApplyFrom(*s);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (State* s = TweenRunner::FindLive(*this)) s->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (State* s = TweenRunner::FindLive(*this)) s->onUpdate = std::move(callback);
  return *this;
}

// A tweener that finishes several loops in one frame runs this once, before OnComplete.
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (State* s = TweenRunner::FindLive(*this)) s->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (State* s = TweenRunner::FindLive(*this)) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (State* s = TweenRunner::FindLive(*this)) s->onKill = std::move(callback);
  return *this;
}

// Completing an endless tween ends it with the loop now playing: at 5 s into 2 s loops it jumps to
// 6 s.
void Tween::Kill(bool complete) {
  if (Controllable(*this, "Kill") != nullptr) Runner().Kill(_slot, complete);
}

void Tween::Complete() { Kill(true); }

// The link is still checked while paused, so a paused tween also dies with its object.
void Tween::Pause() {
  if (State* s = Controllable(*this, "Pause")) s->playing = false;
}

void Tween::Play() {
  if (State* s = Controllable(*this, "Play")) s->playing = true;
}

// A value tween keeps the start value it read the first time; it is not read again.
void Tween::Restart() {
  if (Controllable(*this, "Restart") != nullptr) Runner().Restart(_slot);
}

// The runner clamps the time to the total length, and reaching the end completes and kills the
// tween.
void Tween::Goto(float seconds) {
  if (Controllable(*this, "Goto") != nullptr) Runner().Goto(_slot, seconds);
}

bool Tween::IsActive() const { return TweenRunner::FindLive(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const State* s = TweenRunner::FindLive(*this);
  return s != nullptr && s->playing;
}

bool Tween::IsComplete() const {
  const State* s = TweenRunner::FindLive(*this);
  // A finished child stays alive until its sequence dies, so the live state is asked first;
  // `_completed` holds the answer saved at death.
  return s != nullptr ? s->completed : _completed;
}

float Tween::Duration(bool includeLoops) const {
  const State* s = TweenRunner::FindLive(*this);
  if (s == nullptr) return 0;
  return includeLoops ? static_cast<float>(TweenRunner::TotalLength(*s)) : s->duration;
}

float Tween::Elapsed() const {
  const State* s = TweenRunner::FindLive(*this);
  if (s == nullptr) return 0;
  // During the delay the difference is negative (0.4 - 1 = -0.6) and reads as 0.
  return static_cast<float>(std::clamp(s->elapsed - s->delay, 0.0, TweenRunner::TotalLength(*s)));
}

}  // namespace engine
