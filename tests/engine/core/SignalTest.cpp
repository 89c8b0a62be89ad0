// Signals: the owner raises, everyone else connects through the sink; a connection may outlive
// the signal it was made on.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "engine/core/SignalTestHook.h"

namespace {

// Constant-initialized: a signal at namespace scope is ready before any dynamic initializer runs.
constinit engine::Signal<int> g_namespaceScope;

class Owner {
 public:
  static engine::Sink<int> Changed() { return _changed.Sink(); }
  static void Change(int value) { _changed.Raise(value); }

 private:
  static inline engine::Signal<int> _changed;
};

TEST(SignalTest, TheSinkConnectsAndTheOwnerRaises) {
  std::vector<int> seen;
  {
    engine::Connection connection = Owner::Changed().Connect([&](int v) { seen.push_back(v); });
    const engine::HandlerId id = Owner::Changed().Subscribe([&](int v) { seen.push_back(-v); });
    Owner::Change(1);
    EXPECT_TRUE(Owner::Changed().Unsubscribe(id));
    Owner::Change(2);
  }
  Owner::Change(3);  // the connection went with its scope
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 2}));
  EXPECT_FALSE(Owner::Changed().HasHandlers());
}

TEST(SignalTest, AConnectionMayOutliveItsSignal) {
  int calls = 0;
  engine::Connection connection;
  {
    auto signal = std::make_unique<engine::Signal<>>();
    connection = signal->Sink().Connect([&] { ++calls; });
    signal->Raise();
  }
  connection.Reset();  // the signal is gone: nothing to unsubscribe from, and no crash
  EXPECT_EQ(calls, 1);
}

TEST(SignalTest, DoWhenReadyOnASinkRunsOnceAndLetsGo) {
  engine::Signal<> signal;
  bool ready = false;
  int runs = 0;
  engine::DoWhenReady(
      signal.Sink(), [&] { return ready; }, [&] { ++runs; });
  signal.Raise();
  EXPECT_EQ(runs, 0);
  ready = true;
  signal.Raise();
  signal.Raise();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(signal.HasHandlers());
}

TEST(SignalTest, TestsRaiseSomeoneElsesSignalThroughTheHook) {
  int seen = 0;
  engine::Connection c = g_namespaceScope.Sink().Connect([&](int v) { seen = v; });
  engine::SignalTestHook::Raise(g_namespaceScope.Sink(), 7);
  EXPECT_EQ(seen, 7);
}

}  // namespace
