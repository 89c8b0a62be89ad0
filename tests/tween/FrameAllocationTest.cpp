// Running tweens must not allocate per frame: this binary counts every operator new.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "tests/tween/TweenFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The sanitizers bring operators of their own, which must not be mixed with these.
#if defined(__SANITIZE_ADDRESS__)
#define BW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef BW_COUNT_ALLOCATIONS
#define BW_COUNT_ALLOCATIONS 1
#endif

#if BW_COUNT_ALLOCATIONS
// GCC pairs the replaced operators with malloc and free across inlining and warns, wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif  // BW_COUNT_ALLOCATIONS

namespace {

namespace tweens = engine::tweens;

long AllocationsOver(engine::Runtime& runtime, int frames) {
  const long before = g_allocations.load();
  runtime.StepFrames(frames, 0.05);
  return g_allocations.load() - before;
}

TEST(FrameAllocation, RunningTweensAllocateNothingPerFrame) {
  if (!BW_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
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
  EXPECT_EQ(AllocationsOver(runtime, 20), withoutTweens);
  EXPECT_EQ(tweens::ActiveCount(), 5);
}

}  // namespace
