#pragma once
// engine/tween/internal/TweenState.h — what the runner keeps per tween. Plain data; the rules that
// move it along live in TweenRunner.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {
class Tween;
}

namespace engine::tween_detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

enum class TweenKind : std::uint8_t {
  Tweener,   // moves one value
  Sequence,  // plays child tweens on a timeline of its own
  Callback,  // no value: a delayed call, or a callback placed in a sequence
};

// How the value at a point is made from the start value and the change.
enum class ValueMix : std::uint8_t {
  Linear,     // start + change * factor, per component
  Slerp,      // quaternions (xyzw): shortest arc from start to end
  AxisAdd,    // start is a quaternion; the Euler change (degrees) is applied about its own axes
  Waypoints,  // start + a path of offsets, the ease applied per segment (punches)
};

struct SequenceEntry {
  double at;                 // start time on the sequence's timeline
  double length;             // the child's delay and all its loops, fixed when it was placed
  std::uint32_t slot;        // the child
  std::uint32_t generation;  // the child's generation: a dead child is skipped
};

struct TweenState {
  // --- read every frame -----------------------------------------------------------------
  std::uint32_t generation = 0;  // 0: the slot is free or its tween was killed
  TweenKind kind = TweenKind::Tweener;
  ValueMix mix = ValueMix::Linear;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool playing = true;
  bool started = false;            // the start value was taken and OnStart ran
  bool completed = false;          // OnComplete ran (children of a sequence: in this loop pass)
  bool unscaled = false;           // advances with unscaled time
  bool linked = false;             // `life` is the life of a scene object
  bool relative = false;           // `end` is an offset from the start value
  bool snapping = false;           // values are rounded to whole units
  bool shortestAngles = false;     // Euler change wrapped to -180..180 per axis
  bool hasFrom = false;            // `start` was given, not read
  std::uint32_t parent = kNoSlot;  // the sequence that owns it
  int loops = 1;                   // -1: forever
  int completedLoops = 0;
  int renderedLoop = 0;  // sequences: the loop pass the timeline was last played in
  float duration = 0;    // one loop, seconds (sequences: the length of their timeline)
  float delay = 0;
  float overshoot = kDefaultOvershoot;
  float period = kDefaultPeriod;
  double elapsed = 0;  // seconds played, delay included
  glm::vec4 start{0.0f}, end{0.0f}, change{0.0f};
  // Kept together with the fields above: a running tween's frame touches only these lines.
  std::function<void(const glm::vec4&)> set;
  std::function<void()> onUpdate, onStepComplete;
  std::weak_ptr<void> life;

  // --- touched at start, on callbacks, or by sequences --------------------------------------
  const void* target = nullptr;  // identity for tweens::Kill(target)
  double lastLocal = -1;         // sequences: the last played point of the timeline; -1: none yet
  std::function<glm::vec4()> get;
  std::function<glm::vec4(const glm::vec4& start)> endAtStart;  // an end known only at start (look-at)
  std::function<void()> call;                                   // callbacks: what they call
  std::function<void()> onStart, onComplete, onKill;
  std::weak_ptr<Tween> handle;  // told when the tween dies, if anyone still holds it
  std::vector<SequenceEntry> children;
  double lastInsertAt = 0;           // sequences: where Join places the next child
  std::vector<glm::vec4> waypoints;  // offsets from the start value
  std::vector<float> segmentEnds;    // normalized time at which each waypoint is reached
};

}  // namespace engine::tween_detail
