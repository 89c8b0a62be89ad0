#pragma once
// engine/tween/internal/TweenRunner.h — the pool of tween slots and the rules that move them.
//
// Each Runtime has its own runner, one of its services: made with the first tween, hooked into
// the Runtime's AfterRoutines phase, and gone with the Runtime together with every tween.
//
// Slots live in fixed-size chunks, so a reference to a slot stays good while callbacks create
// new tweens. A killed slot is only handed out again once no update and no callback is under
// way; until then its callbacks (one of which may be running) stay intact.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenState.h"

namespace engine {

class Runtime;

class TweenRunner {
 public:
  using State = tween_detail::TweenState;

  explicit TweenRunner(Runtime& runtime);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The current Runtime's runner (a programming error without a Runtime).
  static TweenRunner& Instance();
  // The current Runtime's runner when one was made, else nullptr: for handles, which may outlive
  // their Runtime and must then read as dead.
  static TweenRunner* Existing();
  // The live state a handle names in the current Runtime's runner, or nullptr.
  static State* FindLive(const Tween& tween);

  // A new slot of that kind.
  std::uint32_t Create(tween_detail::TweenKind kind);
  template <class H>
  std::shared_ptr<H> MakeHandle(std::uint32_t slot) {
    auto handle = std::make_shared<H>(slot, At(slot).generation);
    At(slot).handle = handle;
    return handle;
  }

  State& At(std::uint32_t slot) { return (*_chunks[slot / kChunkSize])[slot % kChunkSize]; }
  // The live state the handle names, or nullptr once its tween died.
  State* Find(const Tween& tween);
  State* Find(std::uint32_t slot, std::uint32_t generation);

  void Update();  // one frame: the AfterRoutines hook

  // Controls (top-level tweens; the caller checks that).
  void Kill(std::uint32_t slot, bool complete);
  void Restart(std::uint32_t slot);
  void Goto(std::uint32_t slot, double seconds);  // seconds after the delay
  void ApplyFrom(State& state);
  static double TotalLength(const State& state);  // all loops, without the delay
  static float Seconds(float seconds);            // durations and delays: negative or NaN count as 0

  int KillWhere(const void* target, bool anyTarget, bool complete);
  int CountTop(bool playingOnly) const;

  // Keeps slots from being recycled while something that may hold a reference runs.
  class Busy {
   public:
    explicit Busy(TweenRunner& runner) : _runner(runner) { ++_runner._busy; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenRunner& _runner;
  };

 private:
  static constexpr std::uint32_t kChunkSize = 256;
  using Chunk = std::array<State, kChunkSize>;

  void AdvanceTop(std::uint32_t slot, float deltaTime, float unscaledDeltaTime);
  void SeekTop(std::uint32_t slot, double time);  // Seek, then a completed tween dies
  void Seek(std::uint32_t slot, double time);     // to that time, delay included, firing callbacks
  void SeekTweener(std::uint32_t slot, double time);
  void SeekCallback(std::uint32_t slot, double time);
  void SeekSequence(std::uint32_t slot, double time);
  void PlayTimeline(std::uint32_t slot, double to);
  void Rewind(const tween_detail::SequenceEntry& entry);
  void RewindTimeline(std::uint32_t slot);
  void Start(State& state);  // reads the start value of a tweener
  void Render(State& state, int loop, double fraction);
  int CurrentLoop(const State& state) const;
  void Die(std::uint32_t slot, bool quiet);
  bool LinkBroken(const State& state) const { return state.linked && state.life.expired(); }
  void Recycle();

  std::vector<std::unique_ptr<Chunk>> _chunks;
  std::uint32_t _slotCount = 0;          // slots handed out of the chunks so far
  std::vector<std::uint32_t> _free;      // recycled slots
  std::vector<std::uint32_t> _active;    // every live slot, in creation order
  std::vector<std::uint32_t> _dead;      // killed, waiting to be recycled
  std::vector<std::uint32_t> _recycled;  // the batch being recycled
  bool _recycling = false;
  int _busy = 0;
};

}  // namespace engine
