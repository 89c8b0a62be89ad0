#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, RaisesInSubscriptionOrderAndNothingWithoutHandlers) {
  engine::Event<int> event;
  event.Raise(1);  // no handler: nothing happens
  std::vector<std::string> calls;
  event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, HandlerMayUnsubscribeItselfOrAnotherDuringRaise) {
  engine::Event<> event;
  std::vector<char> calls;
  engine::HandlerId a = 0, c = 0;
  a = event.Subscribe([&] {
    calls.push_back('a');
    event.Unsubscribe(a);  // itself
    event.Unsubscribe(c);  // a later one: not called in this raise either
  });
  event.Subscribe([&] {
    calls.push_back('b');
    event.Subscribe([&] { calls.push_back('n'); });  // first called by the next raise
  });
  c = event.Subscribe([&] { calls.push_back('c'); });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b', 'n'}));
  EXPECT_EQ(event.HandlerCount(), 3u);
}

TEST(Event, ConnectionUnsubscribesWhenDestroyed) {
  engine::Event<> event;
  int calls = 0;
  {
    engine::Connection connection = engine::Connect(event, [&] { ++calls; });
    event.Raise();
  }
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(DoWhenReady, RunsNowOrOnceAtTheFirstRaiseThatFindsItReady) {
  engine::Event<int> changed;
  bool ready = true;
  int runs = 0;
  engine::DoWhenReady(
      changed, [&] { return ready; }, [&] { ++runs; });
  EXPECT_EQ(runs, 1);  // already ready: at once, nothing subscribed
  EXPECT_FALSE(changed.HasHandlers());

  ready = false;
  engine::DoWhenReady(
      changed, [&] { return ready; }, [&] { ++runs; });
  changed.Raise(1);  // raised while still not ready: keeps waiting
  EXPECT_EQ(runs, 1);
  ready = true;
  changed.Raise(2);
  changed.Raise(3);
  EXPECT_EQ(runs, 2);  // once, then the handler is gone
  EXPECT_FALSE(changed.HasHandlers());
}

}  // namespace
