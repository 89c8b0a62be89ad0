#pragma once
// engine/core/Event.h — static multicast events.
//
// An Event is declared by the class that raises it. Handlers subscribe and get a HandlerId back,
// which unsubscribes them again; a Connection does that by itself when it goes out of scope.
//
// Design decisions:
// - Handlers run in subscription order. Raising with no handler does nothing.
// - A handler may subscribe or unsubscribe any handler, itself included, while the event is being
//   raised. An unsubscribed handler is never called again, not even later in the same raise; a
//   handler subscribed during a raise is first called by the next raise.
// - Raising is re-entrant: a handler may raise the same event again.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {

using HandlerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  constexpr Event() = default;

  HandlerId Subscribe(Handler handler) {
    HandlerId id = _nextId++;
    _slots.push_back(Slot{id, std::move(handler)});
    return id;
  }

  // Returns false when the id was not subscribed (or already removed).
  bool Unsubscribe(HandlerId id) {
    for (auto& slot : _slots) {
      if (slot.id == id) {
        slot.id = 0;
        slot.handler = nullptr;
        _hasDead = true;
        if (_raising == 0) Compact();
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) {
    ++_raising;
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (_slots[i].id == 0) continue;
      // Copy: the handler may unsubscribe itself, which clears the slot under our feet.
      Handler handler = _slots[i].handler;
      handler(args...);
    }
    if (--_raising == 0 && _hasDead) Compact();
  }

  bool HasHandlers() const {
    for (const auto& slot : _slots)
      if (slot.id != 0) return true;
    return false;
  }

  std::size_t HandlerCount() const {
    std::size_t n = 0;
    for (const auto& slot : _slots) n += slot.id != 0;
    return n;
  }

  // Read by Connection: an event that went first (with the state that held it) is not told.
  AliveToken Token() const { return _life.Token(); }

  void Clear() {
    for (auto& slot : _slots) {
      slot.id = 0;
      slot.handler = nullptr;
    }
    _hasDead = true;
    if (_raising == 0) Compact();
  }

 private:
  struct Slot {
    HandlerId id;
    Handler handler;
  };

  void Compact() {
    std::erase_if(_slots, [](const Slot& s) { return s.id == 0; });
    _hasDead = false;
  }

  std::vector<Slot> _slots;
  HandlerId _nextId = 1;
  int _raising = 0;
  bool _hasDead = false;
  Lifetime _life;
};

// Unsubscribes on destruction; movable, not copyable. A component that subscribes while enabled
// keeps one of these and resets it when disabled. It may outlive its event.
class Connection {
 public:
  Connection() = default;
  template <class... Args>
  Connection(Event<Args...>& event, HandlerId id)
      : _unsubscribe([&event, id, alive = event.Token()] {
          if (alive.IsAlive()) event.Unsubscribe(id);
        }) {}
  Connection(Connection&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Reset();
      _unsubscribe = std::exchange(other._unsubscribe, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Reset(); }

  void Reset() {
    if (_unsubscribe) std::exchange(_unsubscribe, nullptr)();
  }
  bool IsConnected() const { return static_cast<bool>(_unsubscribe); }

 private:
  std::function<void()> _unsubscribe;
};

template <class... Args, class F>
Connection Connect(Event<Args...>& event, F&& handler) {
  return Connection(event, event.Subscribe(std::forward<F>(handler)));
}

// The do-after idiom: runs action now when ready() holds, otherwise once, at the first raise of
// event after which ready() holds; the handler then removes itself. The event must outlive the
// wait (the events this is used with are static).
template <class... Args>
void DoWhenReady(Event<Args...>& event, std::function<bool()> ready, std::function<void()> action) {
  if (ready()) {
    action();
    return;
  }
  auto id = std::make_shared<HandlerId>(0);
  *id = event.Subscribe([&event, id, ready = std::move(ready), action = std::move(action)](Args...) {
    if (!ready()) return;
    event.Unsubscribe(*id);
    action();
  });
}

}  // namespace engine
