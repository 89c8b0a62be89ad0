// Running tweens must not allocate per frame: this binary counts every operator new.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

namespace tweens = engine::tweens;

// Returns the growth of a running counter, so it includes what the runtime itself allocates. The
// result means something only next to a baseline.
long AllocationsOver(engine::Runtime& runtime, int frames) {
  const long before = static_cast<long>(testing_support::AllocationCount());
  runtime.StepFrames(frames, 0.05);
  return static_cast<long>(testing_support::AllocationCount()) - before;
}

TEST(FrameAllocation, RunningTweensAllocateNothingPerFrame) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  // The baseline comes from a runtime with an object but no tweens, in a scope of its own so that
  // it is gone before the measured runtime is made.
  long withoutTweens = 0;
  {
    engine::Runtime runtime{tween_test::VirtualClock()};
    runtime.CreateObject("mover");
    runtime.Step(0.05);
    withoutTweens = AllocationsOver(runtime, 20);
  }
  engine::Runtime runtime{tween_test::VirtualClock()};
  auto& mover = runtime.CreateObject("mover").GetTransform();
  float value = 0, other = 0;
  // The array holds zeros, so the callback adds nothing to the value.
  std::array<char, 64> bulk{};  // big enough that the callback lives on the heap
  tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      .OnUpdate([bulk, &value] { value += static_cast<float>(bulk[0]); });
  tweens::Move(mover, {1, 2, 3}, 0.2f)->SetLoops(-1);
  tweens::Rotate(mover, {0, 90, 0}, 0.25f)->SetLoops(-1, engine::LoopType::Incremental);
  tweens::PunchScale(mover, {1, 1, 1}, 0.5f)->SetLoops(-1);
  auto sequence = tweens::MakeSequence();
  sequence->Append(tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f))
      .AppendCallback([] {})
      .AppendInterval(0.1f);
  sequence->SetLoops(-1, engine::LoopType::Yoyo);
  runtime.Step(0.05);  // every tween has started
  // 20 frames of 0.05 s are 1 s, longer than any one loop here, so the turn from one loop to the
  // next is measured too.
  EXPECT_EQ(AllocationsOver(runtime, 20), withoutTweens);
  // Four free tweens and the sequence; the tween inside the sequence is not counted.
  EXPECT_EQ(tweens::ActiveCount(), 5);
}

}  // namespace
