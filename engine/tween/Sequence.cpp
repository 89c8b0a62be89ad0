/*
 * Builds a sequence's timeline before it plays. Every builder method first gets the live state
 * through Building(); the placing ones then record a child's slot, start and length and stretch
 * the duration to cover it. Append and Join only choose the time and hand over to Insert. The
 * runner walks the entries later.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenRunner.h"

namespace engine {
namespace {

using State = TweenRunner::State;

TweenRunner& Runner() { return TweenRunner::Instance(); }

// The sequence's state while it may still be built: alive and not yet started.
State* Building(const Sequence& sequence) {
  State* s = TweenRunner::FindLive(sequence);
  if (s == nullptr) return nullptr;
  // The entries are sorted by time once, when the sequence starts, so a later one could land out
  // of order. `started` is set when the sequence's own delay ends; until then it can still be
  // built.
  if (s->started) {
    log::Warning("Tween: a sequence that has started takes nothing more");
    return nullptr;
  }
  return s;
}

double At(float seconds) { return TweenRunner::Seconds(seconds); }

}  // namespace

Sequence& Sequence::Insert(float at, TweenHandle tween) {
  State* s = Building(*this);
  if (s == nullptr) return *this;
  State* child = tween ? TweenRunner::FindLive(*tween) : nullptr;
  if (child == nullptr || child == s) {
    log::Warning("Tween: a missing, dead or self tween cannot be placed in a sequence");
    return *this;
  }
  if (child->parent != tween_detail::kNoSlot || child->started || child->elapsed > 0) {
    log::Warning("Tween: a tween that already runs or sits in a sequence cannot be placed in another");
    return *this;
  }
  if (child->loops < 0) {
    log::Warning("Tween: endless loops inside a sequence play once");
    child->loops = 1;
  }
  // With a parent set, the runner's frame pass skips the child, so it is not advanced twice.
  child->parent = Slot();
  const double start = At(at);
  // Placed at 1.5 with a delay of 0.5 and two 1 s loops, the length is 2.5 and the sequence lasts
  // at least 4 s.
  const double length = child->delay + TweenRunner::TotalLength(*child);
  s->children.push_back({start, length, tween->Slot(), tween->Generation()});
  s->lastInsertAt = start;
  s->duration = std::max(s->duration, static_cast<float>(start + length));
  return *this;
}

Sequence& Sequence::Append(TweenHandle tween) {
  if (State* s = Building(*this)) Insert(s->duration, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
  if (State* s = Building(*this)) Insert(static_cast<float>(s->lastInsertAt), std::move(tween));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  // Checked before Create(), or a refused callback would stay in the runner without a parent and
  // fire on its own.
  if (Building(*this) == nullptr) return *this;
  const std::uint32_t slot = Runner().Create(tween_detail::TweenKind::Callback);
  State& call = Runner().At(slot);
  call.call = std::move(callback);
  call.parent = Slot();
  State& s = *TweenRunner::FindLive(*this);  // chunks never move, but look it up after Create all the same
  const double start = At(at);
  s.children.push_back({start, 0.0, slot, call.generation});
  s.lastInsertAt = start;
  s.duration = std::max(s.duration, static_cast<float>(start));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (State* s = Building(*this)) InsertCallback(s->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (State* s = Building(*this)) {
    // From a duration of 2, a 1 s interval lets a following Join() start at 2 and an Append() at
    // 3.
    s->lastInsertAt = s->duration;
    s->duration += TweenRunner::Seconds(seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (State* s = Building(*this)) {
    const float shift = TweenRunner::Seconds(seconds);
    for (auto& entry : s->children) entry.at += shift;
    // Shifted with the entries so that a later Join() still lines up with the last one placed.
    s->lastInsertAt += shift;
    s->duration += shift;
  }
  return *this;
}

}  // namespace engine
