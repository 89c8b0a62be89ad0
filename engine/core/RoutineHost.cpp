/*
 * Runs routines from one wait to the next. Start() runs the first stretch at once and queues the
 * routine only if it yielded; Step() then resumes the queued entries whose wait is over in the
 * given phase. Stopping an entry just sets its id to 0, and Compact() destroys such entries later,
 * when _stepping is back to zero, because a coroutine frame must not be destroyed while its body
 * is running.
 */
#include "engine/core/RoutineHost.h"

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

RoutineId RoutineHost::Start(Routine routine, Component* owner) {
  Entry entry;
  entry.id = _nextId++;
  entry.routine = std::make_unique<Routine>(std::move(routine));
  if (owner != nullptr) {
    entry.owner = owner;
    entry.ownerLife = owner->LifeToken();
    entry.hasOwner = true;
  }
  ++_stepping;
  const bool running = Advance(entry);
  --_stepping;
  // A routine that ended in its first stretch is never queued; id 0 tells the caller so.
  if (!running) return 0;
  const RoutineId id = entry.id;
  _entries.push_back(std::move(entry));
  return id;
}

bool RoutineHost::Advance(Entry& entry) {
  if (!entry.routine->MoveNext()) return false;
  entry.wait = entry.routine->TakeCurrent();
  ArmWait(entry);
  return true;
}

void RoutineHost::ArmWait(Entry& entry) {
  Runtime& runtime = Runtime::Current();
  entry.yieldedFrame = runtime.GetClock().frameCount;
  if (auto* seconds = std::get_if<WaitSeconds>(&entry.wait)) {
    // At game time 10.0 a wait of 0.5 is due at 10.5, and the first frame step at or after that
    // resumes it.
    entry.resumeAt = runtime.GetClock().gameTime + seconds->seconds;
  } else if (auto* real = std::get_if<WaitSecondsRealtime>(&entry.wait)) {
    entry.resumeAt = runtime.RealtimeSinceStartup() + real->seconds;
  } else if (auto* nested = std::get_if<WaitRoutine>(&entry.wait)) {
    Routine child = std::move(*nested->routine);
    // The child shares the parent's owner, so StopOwnedBy() ends both. If it finishes at once its
    // id is 0, which IsReady() takes as done.
    entry.child = Start(std::move(child), entry.hasOwner ? const_cast<Component*>(entry.owner) : nullptr);
  }
}

bool RoutineHost::IsReady(Entry& entry, Phase phase) const {
  const Runtime::Clock& clock = Runtime::Current().GetClock();
  // Even a wait of zero seconds lasts until a later frame, so a looping routine cannot resume
  // twice in one frame through such waits.
  const bool laterFrame = entry.yieldedFrame < clock.frameCount;
  return std::visit(
      [&](auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, WaitFixedUpdate>) return phase == Phase::FixedUpdate;
        else if constexpr (std::is_same_v<W, WaitEndOfFrame>) return phase == Phase::EndOfFrame;
        else if (phase != Phase::Frame) return false;
        else if constexpr (std::is_same_v<W, WaitNextFrame>) return laterFrame;
        else if constexpr (std::is_same_v<W, WaitSeconds>) return laterFrame && clock.gameTime >= entry.resumeAt;
        else if constexpr (std::is_same_v<W, WaitSecondsRealtime>)
          return laterFrame && Runtime::Current().RealtimeSinceStartup() >= entry.resumeAt;
        else if constexpr (std::is_same_v<W, WaitCondition>) return laterFrame && (!wait.predicate || wait.predicate());
        else return entry.child == 0 || !IsRunning(entry.child);
      },
      entry.wait);
}

void RoutineHost::Step(Phase phase) {
  ++_stepping;
  // Routines started during this pass have already run their first stretch, so they are left for
  // the next Step(). Appending to a deque keeps the entry reference below valid.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = _entries[i];
    if (entry.id == 0) continue;
    // The life token is tested before resuming, so the body does not run on after its owner is
    // destroyed.
    if (entry.hasOwner && entry.ownerLife.expired()) {
      entry.id = 0;
      _hasDead = true;
      continue;
    }
    if (!IsReady(entry, phase)) continue;
    if (!Advance(entry)) {
      entry.id = 0;
      _hasDead = true;
    }
  }
  if (--_stepping == 0 && _hasDead) Compact();
}

bool RoutineHost::Stop(RoutineId id) {
  for (auto& entry : _entries) {
    // Dead entries also carry id 0, so a request to stop 0 must not match them.
    if (entry.id == id && id != 0) {
      entry.id = 0;
      _hasDead = true;
      if (_stepping == 0) Compact();
      return true;
    }
  }
  return false;
}

void RoutineHost::StopOwnedBy(const Component* owner) {
  bool any = false;
  for (auto& entry : _entries) {
    if (entry.id != 0 && entry.hasOwner && entry.owner == owner) {
      entry.id = 0;
      any = true;
    }
  }
  if (!any) return;
  _hasDead = true;
  if (_stepping == 0) Compact();
}

void RoutineHost::StopAll() {
  for (auto& entry : _entries) entry.id = 0;
  _hasDead = true;
  if (_stepping == 0) Compact();
}

bool RoutineHost::IsRunning(RoutineId id) const {
  if (id == 0) return false;
  for (const auto& entry : _entries)
    if (entry.id == id) return true;
  return false;
}

std::size_t RoutineHost::Count() const {
  std::size_t n = 0;
  for (const auto& entry : _entries) n += entry.id != 0;
  return n;
}

void RoutineHost::Compact() {
  // Destroying a routine frame runs its destructors, which may stop further routines; loop
  // until nothing dead is left.
  while (_hasDead) {
    _hasDead = false;
    std::deque<Entry> alive;
    std::deque<Entry> dead;
    for (auto& entry : _entries) (entry.id != 0 ? alive : dead).push_back(std::move(entry));
    // The live list is put back before the dead frames are destroyed, so a destructor that calls
    // Stop() searches a complete list. The raised _stepping makes that call only mark its entry,
    // and the loop then collects it.
    _entries = std::move(alive);
    ++_stepping;
    dead.clear();
    --_stepping;
  }
}

}  // namespace engine
