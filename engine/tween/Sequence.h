#pragma once
// engine/tween/Sequence.h — tweens and callbacks on a timeline of their own, played as one tween.
//
// Placing a tween moves it out of the runner's own list: from then on only the sequence drives it,
// and its own time scale setting, pause or kill are ignored. A child's loops and delay count as
// part of its length on the timeline (infinite child loops play once); set them before placing
// it, since its place and length on the timeline are fixed then. Children read their start
// value when the play head first reaches them, so consecutive moves of one value chain up. A
// sequence must be built before it starts (before its first frame); later additions are refused.
// Callbacks on the timeline run when the play head passes them going forward. The sequence's
// timeline itself always plays linearly (its own ease is not applied; its children keep theirs),
// and Incremental loops of a sequence play as Restart.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

class Sequence : public Tween {
 public:
  using Tween::Tween;

  Sequence& Append(TweenHandle tween);            // at the end of the timeline
  Sequence& Join(TweenHandle tween);              // at the start of the last thing placed
  Sequence& Insert(float at, TweenHandle tween);  // at that time
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);
  Sequence& AppendInterval(float seconds);   // empty time at the end
  Sequence& PrependInterval(float seconds);  // empty time at the start; everything moves later
};

}  // namespace engine
