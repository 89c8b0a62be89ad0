#pragma once
// engine/core/Signal.h — a static event that only its owner can raise.
//
// The class that raises an event keeps its Signal private and publishes the Sink, which can
// subscribe, unsubscribe and connect but not raise:
//
//   class Level {
//    public:
//     static engine::Sink<bool> Completed() { return _completed.Sink(); }
//    private:
//     static inline engine::Signal<bool> _completed;  // the one-line declaration
//   };
//
//   engine::Connection c = Level::Completed().Connect([](bool success) { ... });
//
// Handlers follow Event's rules (subscription order, changes during a raise, re-entrancy).
// Tests that must raise someone else's signal say so through engine/core/SignalTestHook.h.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class Sink {
 public:
  using Handler = typename Event<Args...>::Handler;

  explicit Sink(Event<Args...>& event) : _event(&event) {}

  HandlerId Subscribe(Handler handler) const { return _event->Subscribe(std::move(handler)); }
  bool Unsubscribe(HandlerId id) const { return _event->Unsubscribe(id); }
  // Subscribes for as long as the returned Connection lives.
  template <class F>
  [[nodiscard]] Connection Connect(F&& handler) const {
    return engine::Connect(*_event, std::forward<F>(handler));
  }
  bool HasHandlers() const { return _event->HasHandlers(); }
  std::size_t HandlerCount() const { return _event->HandlerCount(); }

 private:
  friend struct SignalTestHook;
  template <class... A>
  friend void DoWhenReady(Sink<A...> sink, std::function<bool()> ready, std::function<void()> action);
  Event<Args...>* _event;
};

template <class... Args>
class Signal {
 public:
  constexpr Signal() = default;
  engine::Sink<Args...> Sink() { return engine::Sink<Args...>(_event); }
  void Raise(Args... args) { _event.Raise(std::forward<Args>(args)...); }
  bool HasHandlers() const { return _event.HasHandlers(); }

 private:
  Event<Args...> _event;
};

template <class... Args, class F>
Connection Connect(Sink<Args...> sink, F&& handler) {
  return sink.Connect(std::forward<F>(handler));
}

// The do-after idiom on a sink (see DoWhenReady in Event.h): runs action now when ready() holds,
// otherwise once, at the first raise after which ready() holds.
template <class... Args>
void DoWhenReady(Sink<Args...> sink, std::function<bool()> ready, std::function<void()> action) {
  DoWhenReady(*sink._event, std::move(ready), std::move(action));
}

}  // namespace engine
