/*
 * Checks the event a ScientificFloat raises when its prefix or power changes, driving it through
 * the value's setters. The tests cover handler order, removal by id, removal from inside a running
 * handler, and subscribing from several threads at once.
 */
#include "numbers/PropertyChangedEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "numbers/ScientificFloat.h"

namespace {

using Halvek::FloatingPoint::ScientificFloat;

TEST(PropertyChangedEvent, HandlersRunInSubscriptionOrderUntilUnsubscribed) {
  ScientificFloat value(1.0f, 0);
  std::vector<int> calls;
  auto& event = value.PropertyChanged();
  EXPECT_FALSE(event.HasHandlers());
  const auto first = event.Subscribe([&] { calls.push_back(1); });
  event.Subscribe([&] { calls.push_back(2); });
  value.SetPrefix(2.0f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_TRUE(event.Unsubscribe(first));
  // An id works once; a repeated removal reports false and leaves the other handler in place.
  EXPECT_FALSE(event.Unsubscribe(first));
  value.SetPower(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(PropertyChangedEvent, AHandlerMayUnsubscribeItselfWhileRaised) {
  ScientificFloat value;
  auto& event = value.PropertyChanged();
  int calls = 0;
  // Declared before the lambda, which captures it by reference, because the id is known only after
  // Subscribe returns.
  Halvek::FloatingPoint::PropertyChangedEvent::HandlerId self = 0;
  self = event.Subscribe([&] {
    ++calls;
    event.Unsubscribe(self);
  });
  value.SetPrefix(1.0f);
  value.SetPrefix(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(PropertyChangedEvent, ConcurrentSubscriptionsAreNeverLost) {
  ScientificFloat value;
  std::atomic<int> calls{0};
  constexpr int Threads = 4;
  constexpr int PerThread = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < PerThread; ++i) {
        const auto id = value.PropertyChanged().Subscribe([&] { ++calls; });
        // Every second handler is removed again, so 125 of 250 remain per thread and the single
        // change after the joins must make 500 calls.
        if (i % 2 == 1) value.PropertyChanged().Unsubscribe(id);
      }
    });
  for (auto& thread : threads) thread.join();
  value.SetPrefix(5.0f);
  EXPECT_EQ(calls.load(), Threads * PerThread / 2);
}

}  // namespace
