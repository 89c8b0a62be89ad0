#pragma once
// engine/core/RoutineHost.h — steps every running routine at the points of the frame its wait names.
//
// When the host resumes routines (see Runtime.h for the whole frame):
//   after each fixed step   routines waiting for the fixed update
//   after Update            routines waiting for the next frame, for seconds (game or real time),
//                           for a condition (checked once per frame) or for another routine
//   after rendering         routines waiting for the end of the frame
// A routine started during a frame runs its first step at once, inside the start call. A routine
// that yields "next frame" is resumed in the following frame, never twice in one frame.
#include <cstdint>
#include <memory>
#include <deque>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

using RoutineId = std::uint64_t;

class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Runs the first step now. Returns 0 when the routine ended within that step.
  // An owner, when given, ties the routine's life to that component.
  RoutineId Start(Routine routine, Component* owner = nullptr);
  // Drops a routine without running it further (its frame is destroyed). False if unknown.
  bool Stop(RoutineId id);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  enum class Phase { FixedUpdate, Frame, EndOfFrame };
  void Step(Phase phase);

 private:
  struct Entry {
    RoutineId id = 0;  // 0: stopped, waiting to be compacted
    std::unique_ptr<Routine> routine;
    Wait wait;
    double resumeAt = 0;  // for timed waits, in the clock the wait names
    long long yieldedFrame = 0;
    const Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    bool hasOwner = false;
    RoutineId child = 0;  // the routine this one waits for
  };

  // Steps one entry; false when it ended.
  bool Advance(Entry& entry);
  void ArmWait(Entry& entry);
  bool IsReady(Entry& entry, Phase phase) const;
  void Compact();

  std::deque<Entry> _entries;  // a deque: starting a routine mid-step must not move the others
  RoutineId _nextId = 1;
  int _stepping = 0;
  bool _hasDead = false;
};

}  // namespace engine
