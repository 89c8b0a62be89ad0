#include "engine/tween/internal/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/internal/TweenValues.h"

namespace engine {

using tween_detail::kNoSlot;
using tween_detail::TweenKind;
using tween_detail::ValueMix;

namespace {

// Where a tween stands after `played` seconds past its delay.
struct LoopPoint {
  int loop;         // the loop being played
  double fraction;  // 0..1 within it
  bool done;        // every loop played
  int loopsDone;    // loops played to their end
};

LoopPoint LoopProgress(const TweenRunner::State& s, double played) {
  const int loops = s.loops < 0 ? -1 : std::max(s.loops, 1);
  // A tween without length ends at once; with infinite loops it would never leave this frame.
  if (s.duration <= 0) {
    const int finite = std::max(loops, 1);
    return {finite - 1, 1.0, true, finite};
  }
  const double d = s.duration;
  if (loops > 0 && played >= d * loops) return {loops - 1, 1.0, true, loops};
  const double whole = std::min(std::floor(played / d), 1.0e9);
  return {static_cast<int>(whole), (played - whole * d) / d, false, static_cast<int>(whole)};
}

bool Backwards(const TweenRunner::State& s, int loop) { return s.loopType == LoopType::Yoyo && loop % 2 == 1; }

// Runs one callback of a live tween; false when the tween died during it. The callback is run
// from a copy: it may well set a new callback of the same kind on its own tween (a completion
// that chains the next step), which would otherwise destroy it while it runs. OnUpdate runs every
// frame and is called in place instead, so that frames allocate nothing.
bool Call(const TweenRunner::State& s, const std::function<void()>& callback, std::uint32_t generation) {
  if (callback) {
    const std::function<void()> copy = callback;
    copy();
  }
  return s.generation == generation;
}

bool CallInPlace(const TweenRunner::State& s, const std::function<void()>& callback, std::uint32_t generation) {
  if (callback) callback();
  return s.generation == generation;
}

// After the value moved: the update, loop-end and completion callbacks, in that order; a callback
// that kills the tween stops the rest.
void NotifyProgress(TweenRunner::State& s, const LoopPoint& point, std::uint32_t generation) {
  const int before = s.completedLoops;
  s.completedLoops = point.loopsDone;
  if (!CallInPlace(s, s.onUpdate, generation)) return;
  if (point.loopsDone > before && !Call(s, s.onStepComplete, generation)) return;
  if (point.done && !s.completed) {
    s.completed = true;
    Call(s, s.onComplete, generation);
  } else if (!point.done) {
    s.completed = false;
  }
}

float WrapDegrees(float angle) {
  float wrapped = std::fmod(angle + 180.0f, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped - 180.0f;
}

// The offset of a punch path at normalized time t; each segment eases on its own.
glm::vec4 PathOffset(const TweenRunner::State& s, float t) {
  if (s.waypoints.empty()) return glm::vec4(0.0f);
  t = std::clamp(t, 0.0f, 1.0f);
  std::size_t i = 0;
  while (i + 1 < s.segmentEnds.size() && t > s.segmentEnds[i]) ++i;
  const float segmentStart = i == 0 ? 0.0f : s.segmentEnds[i - 1];
  const float segmentLength = s.segmentEnds[i] - segmentStart;
  const float local = segmentLength > 0 ? (t - segmentStart) / segmentLength : 1.0f;
  const glm::vec4 from = i == 0 ? glm::vec4(0.0f) : s.waypoints[i - 1];
  return from + (s.waypoints[i] - from) * EvaluateEase(s.ease, local, s.overshoot, s.period);
}

}  // namespace

namespace {
// Process-wide on purpose: a handle kept past its Runtime must never name a tween of the next one
// that happens to reuse its slot.
std::uint32_t g_nextGeneration = 1;
}  // namespace

TweenRunner::TweenRunner(Runtime& runtime) {
  // The frame hook captures only a pointer: the hooks die with the Runtime, before its services.
  runtime.AddFrameHook(FramePhase::AfterRoutines, [this] { Update(); });
}

TweenRunner::~TweenRunner() {
  // Callbacks die with the states; whatever they held may call back into an already empty runner.
  const auto chunks = std::move(_chunks);
  _chunks.clear();
  _slotCount = 0;
  _free.clear();
  _active.clear();
  _dead.clear();
}

TweenRunner& TweenRunner::Instance() { return Runtime::Current().Service<TweenRunner>(); }

TweenRunner* TweenRunner::Existing() {
  return Runtime::Exists() ? Runtime::Current().FindService<TweenRunner>() : nullptr;
}

TweenRunner::State* TweenRunner::FindLive(const Tween& tween) {
  TweenRunner* runner = Existing();
  return runner != nullptr ? runner->Find(tween) : nullptr;
}

TweenRunner::Busy::~Busy() {
  if (--_runner._busy == 0) _runner.Recycle();
}

float TweenRunner::Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

std::uint32_t TweenRunner::Create(TweenKind kind) {
  std::uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    if (_slotCount == _chunks.size() * kChunkSize) _chunks.push_back(std::make_unique<Chunk>());
    slot = _slotCount++;
  }
  State& s = At(slot);
  s = State{};
  s.kind = kind;
  s.generation = g_nextGeneration++;
  if (g_nextGeneration == 0) g_nextGeneration = 1;
  _active.push_back(slot);
  return slot;
}

TweenRunner::State* TweenRunner::Find(std::uint32_t slot, std::uint32_t generation) {
  if (generation == 0 || slot >= _slotCount) return nullptr;
  State& s = At(slot);
  return s.generation == generation ? &s : nullptr;
}

TweenRunner::State* TweenRunner::Find(const Tween& tween) { return Find(tween.Slot(), tween.Generation()); }

// --- the frame -------------------------------------------------------------------------------

void TweenRunner::Update() {
  const float deltaTime = Time::DeltaTime();
  const float unscaledDeltaTime = Time::UnscaledDeltaTime();
  Busy busy(*this);
  // Tweens made by callbacks during this pass are appended behind `count`: they wait a frame.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) AdvanceTop(_active[i], deltaTime, unscaledDeltaTime);
}

void TweenRunner::AdvanceTop(std::uint32_t slot, float deltaTime, float unscaledDeltaTime) {
  State& s = At(slot);
  if (s.generation == 0 || s.parent != kNoSlot) return;
  if (LinkBroken(s)) {
    Die(slot, true);
    return;
  }
  if (!s.playing) return;
  SeekTop(slot, s.elapsed + (s.unscaled ? unscaledDeltaTime : deltaTime));
}

void TweenRunner::SeekTop(std::uint32_t slot, double time) {
  State& s = At(slot);
  const std::uint32_t generation = s.generation;
  Seek(slot, time);
  if (s.generation == generation && s.completed) Die(slot, false);
}

void TweenRunner::Seek(std::uint32_t slot, double time) {
  switch (At(slot).kind) {
    case TweenKind::Tweener: SeekTweener(slot, time); break;
    case TweenKind::Sequence: SeekSequence(slot, time); break;
    case TweenKind::Callback: SeekCallback(slot, time); break;
  }
}

// --- tweeners --------------------------------------------------------------------------------

void TweenRunner::Start(State& s) {
  if (!s.hasFrom) s.start = s.get ? s.get() : glm::vec4(0.0f);
  if (s.endAtStart) {
    s.end = s.endAtStart(s.start);
  } else if (s.relative && !s.hasFrom) {
    s.end = tween_detail::Offset(s.mix, s.start, s.end);
  }
  switch (s.mix) {
    case ValueMix::Linear:
      s.change = s.end - s.start;
      if (s.shortestAngles && !(s.relative && !s.hasFrom)) {
        for (int axis = 0; axis < 3; ++axis) s.change[axis] = WrapDegrees(s.change[axis]);
      }
      break;
    case ValueMix::AxisAdd: s.change = s.end; break;
    case ValueMix::Slerp:
    case ValueMix::Waypoints: break;
  }
  s.started = true;
}

void TweenRunner::ApplyFrom(State& s) {
  if (s.started || s.kind != TweenKind::Tweener || s.mix == ValueMix::AxisAdd || s.mix == ValueMix::Waypoints ||
      s.endAtStart) {
    log::Warning("Tween: From() ignored (the tween has started, or plays no fixed end value)");
    return;
  }
  const glm::vec4 current = s.get ? s.get() : glm::vec4(0.0f);
  s.start = s.relative ? tween_detail::Offset(s.mix, current, s.end) : s.end;
  s.end = current;
  s.hasFrom = true;
  if (s.set) s.set(s.snapping && s.mix == ValueMix::Linear ? glm::round(s.start) : s.start);
}

void TweenRunner::Render(State& s, int loop, double fraction) {
  const float t = static_cast<float>(Backwards(s, loop) ? 1.0 - fraction : fraction);
  const float steps = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  glm::vec4 value;
  switch (s.mix) {
    case ValueMix::Linear:
      value = s.start + s.change * (steps + EvaluateEase(s.ease, t, s.overshoot, s.period));
      if (s.snapping) value = glm::round(value);
      break;
    case ValueMix::Slerp:
      value = tween_detail::FromQuat(glm::slerp(tween_detail::ToQuat(s.start), tween_detail::ToQuat(s.end),
                                                EvaluateEase(s.ease, t, s.overshoot, s.period)));
      break;
    case ValueMix::AxisAdd: {
      const float share = steps + EvaluateEase(s.ease, t, s.overshoot, s.period);
      value = tween_detail::FromQuat(tween_detail::ToQuat(s.start) * QuatFromEuler(glm::vec3(s.change) * share));
      break;
    }
    case ValueMix::Waypoints:
      value = s.start + PathOffset(s, t);
      if (s.snapping) value = glm::round(value);
      break;
  }
  if (s.set) s.set(value);
}

void TweenRunner::SeekTweener(std::uint32_t slot, double time) {
  State& s = At(slot);
  const std::uint32_t generation = s.generation;
  time = std::max(time, 0.0);
  s.elapsed = time;
  if (time < s.delay) {
    if (s.started) Render(s, 0, 0.0);
    s.completedLoops = 0;
    s.completed = false;
    return;
  }
  if (!s.started) {
    Start(s);
    if (!Call(s, s.onStart, generation)) return;
  }
  const LoopPoint point = LoopProgress(s, time - s.delay);
  Render(s, point.loop, point.fraction);
  NotifyProgress(s, point, generation);
}

void TweenRunner::SeekCallback(std::uint32_t slot, double time) {
  State& s = At(slot);
  const std::uint32_t generation = s.generation;
  s.elapsed = std::max(time, 0.0);
  if (time < s.delay) {
    s.completed = false;
    return;
  }
  if (s.completed) return;
  if (!s.started) {
    s.started = true;
    if (!Call(s, s.onStart, generation)) return;
  }
  // Marked first, so a call that completes or restarts its own tween cannot run it twice.
  s.completed = true;
  if (!Call(s, s.call, generation)) return;
  Call(s, s.onComplete, generation);
}

// --- sequences -------------------------------------------------------------------------------

void TweenRunner::SeekSequence(std::uint32_t slot, double time) {
  State& s = At(slot);
  const std::uint32_t generation = s.generation;
  time = std::max(time, 0.0);
  s.elapsed = time;
  if (time < s.delay) {
    if (s.started && (s.lastLocal >= 0 || s.renderedLoop > 0)) RewindTimeline(slot);
    s.completed = false;
    return;
  }
  if (!s.started) {
    std::stable_sort(
        s.children.begin(), s.children.end(),
        [](const tween_detail::SequenceEntry& a, const tween_detail::SequenceEntry& b) { return a.at < b.at; });
    s.started = true;
    s.lastLocal = -1;
    s.renderedLoop = 0;
    if (!Call(s, s.onStart, generation)) return;
  }
  const LoopPoint point = LoopProgress(s, time - s.delay);
  if (point.loop < s.renderedLoop) RewindTimeline(slot);
  // A long frame over a short looping sequence plays only its last passes; keep the direction.
  if (const int behind = point.loop - s.renderedLoop; behind > 2) {
    const int skipped = (behind - 2) - (behind - 2) % 2;
    s.renderedLoop += skipped;
    s.completedLoops = s.renderedLoop;
  }
  while (s.renderedLoop < point.loop) {
    PlayTimeline(slot, Backwards(s, s.renderedLoop) ? 0.0 : static_cast<double>(s.duration));
    if (s.generation != generation) return;
    s.completedLoops = s.renderedLoop + 1;
    if (!Call(s, s.onStepComplete, generation)) return;
    ++s.renderedLoop;
    if (s.loopType != LoopType::Yoyo) {
      for (std::size_t i = s.children.size(); i-- > 0;) Rewind(s.children[i]);
      s.lastLocal = -1;
    }
  }
  double position = point.fraction * s.duration;
  if (Backwards(s, point.loop)) position = s.duration - position;
  PlayTimeline(slot, position);
  if (s.generation != generation) return;
  NotifyProgress(s, point, generation);
}

void TweenRunner::PlayTimeline(std::uint32_t slot, double to) {
  State& s = At(slot);
  const std::uint32_t generation = s.generation;
  const double from = s.lastLocal;
  s.lastLocal = to;
  const std::size_t count = s.children.size();
  const bool forward = to >= from;
  for (std::size_t n = 0; n < count; ++n) {
    // Backwards, later children first: the earliest one leaves its start value in place.
    const tween_detail::SequenceEntry entry = s.children[forward ? n : count - 1 - n];
    State* child = Find(entry.slot, entry.generation);
    if (child == nullptr) continue;
    if (LinkBroken(*child)) {
      Die(entry.slot, true);
      continue;
    }
    const double local = to - entry.at;
    if (forward) {
      if (local < 0) continue;
      const double t = std::min(local, entry.length);
      if (child->started && child->elapsed == t && child->kind != TweenKind::Callback) continue;
      Seek(entry.slot, t);
    } else if (child->kind == TweenKind::Callback) {
      // Passed going back: armed again for the next forward pass.
      if (local < child->delay) child->started = child->completed = false;
      continue;
    } else {
      const double t = std::clamp(local, 0.0, entry.length);
      if (!child->started || child->elapsed == t) continue;
      Seek(entry.slot, t);
    }
    if (s.generation != generation) return;
  }
}

void TweenRunner::Rewind(const tween_detail::SequenceEntry& entry) {
  State* child = Find(entry.slot, entry.generation);
  if (child == nullptr) return;
  if (LinkBroken(*child)) {
    Die(entry.slot, true);
    return;
  }
  switch (child->kind) {
    case TweenKind::Callback: child->started = false; break;
    case TweenKind::Tweener:
      if (child->started) Render(*child, 0, 0.0);
      break;
    case TweenKind::Sequence: RewindTimeline(entry.slot); break;
  }
  child->elapsed = 0;
  child->completed = false;
  child->completedLoops = 0;
}

void TweenRunner::RewindTimeline(std::uint32_t slot) {
  State& s = At(slot);
  for (std::size_t i = s.children.size(); i-- > 0;) Rewind(s.children[i]);
  s.lastLocal = -1;
  s.renderedLoop = 0;
  s.completedLoops = 0;
}

// --- controls --------------------------------------------------------------------------------

int TweenRunner::CurrentLoop(const State& s) const {
  if (s.kind == TweenKind::Sequence) return s.renderedLoop;
  if (s.duration <= 0) return 0;
  return static_cast<int>(std::clamp(std::floor((s.elapsed - s.delay) / s.duration), 0.0, 1.0e9));
}

double TweenRunner::TotalLength(const State& s) {
  if (s.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(s.duration) * std::max(s.loops, 1);
}

void TweenRunner::Kill(std::uint32_t slot, bool complete) {
  Busy busy(*this);
  State& s = At(slot);
  if (s.generation == 0) return;
  const std::uint32_t generation = s.generation;
  if (complete && !s.completed && !LinkBroken(s)) {
    // Endless loops end with the one now playing.
    if (s.loops < 0) s.loops = CurrentLoop(s) + 1;
    Seek(slot, s.delay + TotalLength(s));
    if (s.generation != generation) return;
  }
  Die(slot, LinkBroken(s));
}

void TweenRunner::Restart(std::uint32_t slot) {
  Busy busy(*this);
  State& s = At(slot);
  if (s.generation == 0) return;
  if (LinkBroken(s)) {
    Die(slot, true);
    return;
  }
  switch (s.kind) {
    case TweenKind::Sequence:
      if (s.started) RewindTimeline(slot);
      break;
    case TweenKind::Tweener:
      if (s.started) Render(s, 0, 0.0);
      break;
    case TweenKind::Callback: s.started = false; break;
  }
  s.elapsed = 0;
  s.completed = false;
  s.completedLoops = 0;
  s.playing = true;
}

void TweenRunner::Goto(std::uint32_t slot, double seconds) {
  Busy busy(*this);
  State& s = At(slot);
  if (s.generation == 0) return;
  if (LinkBroken(s)) {
    Die(slot, true);
    return;
  }
  const double played = std::isfinite(seconds) ? std::clamp(seconds, 0.0, TotalLength(s)) : 0.0;
  SeekTop(slot, s.delay + played);
}

void TweenRunner::Die(std::uint32_t slot, bool quiet) {
  State& s = At(slot);
  if (s.generation == 0) return;
  s.generation = 0;
  _dead.push_back(slot);
  if (auto handle = s.handle.lock()) handle->_completed = s.completed;
  for (const auto& entry : s.children)
    if (Find(entry.slot, entry.generation) != nullptr) Die(entry.slot, quiet);
  // The slot is not recycled before the outermost Busy ends, so the callback stays intact.
  if (!quiet && s.onKill) {
    const std::function<void()> onKill = s.onKill;
    onKill();
  }
}

void TweenRunner::Recycle() {
  if (_dead.empty() || _recycling) return;
  _recycling = true;
  while (!_dead.empty()) {
    // Out of the active list before the slots can be handed out again.
    std::erase_if(_active, [this](std::uint32_t slot) { return At(slot).generation == 0; });
    _recycled.swap(_dead);
    for (const std::uint32_t slot : _recycled) {
      // What the callbacks held is released last: its destructor may kill or make tweens.
      const State old = std::move(At(slot));
      At(slot) = State{};
      _free.push_back(slot);
    }
    _recycled.clear();
  }
  _recycling = false;
}

int TweenRunner::KillWhere(const void* target, bool anyTarget, bool complete) {
  // A null target names nothing: it must not reach every tween that was never given a target.
  if (!anyTarget && target == nullptr) return 0;
  Busy busy(*this);
  int killed = 0;
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = _active[i];
    const State& s = At(slot);
    if (s.generation == 0 || s.parent != kNoSlot || (!anyTarget && s.target != target)) continue;
    Kill(slot, complete);
    ++killed;
  }
  return killed;
}

int TweenRunner::CountTop(bool playingOnly) const {
  int count = 0;
  for (const std::uint32_t slot : _active) {
    const State& s = (*_chunks[slot / kChunkSize])[slot % kChunkSize];
    if (s.generation != 0 && s.parent == kNoSlot && (!playingOnly || s.playing)) ++count;
  }
  return count;
}

}  // namespace engine
