#pragma once
// numbers/PropertyChangedEvent.h — the change notification of one ScientificFloat object.
//
// Design decisions:
// - The listener list is an immutable snapshot behind an atomic shared pointer. Subscribe and
//   Unsubscribe swap in a new snapshot with a compare-and-exchange loop, so they may be called from
//   any thread; raising walks the snapshot taken when the raise began (a handler removed during a
//   raise is still called by that raise, one added is first called by the next).
// - Listeners belong to an object, not to its value: a ScientificFloat creates its event on the
//   first PropertyChanged() call and never copies it, so values that nobody listens to (every
//   arithmetic result) carry none and arithmetic does not allocate.
// - Only the owning ScientificFloat raises the event.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Halvek::FloatingPoint {

class ScientificFloat;

class PropertyChangedEvent {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;

  PropertyChangedEvent() noexcept = default;
  PropertyChangedEvent(const PropertyChangedEvent&) = delete;
  PropertyChangedEvent& operator=(const PropertyChangedEvent&) = delete;
  ~PropertyChangedEvent() = default;

  // Returns the id that Unsubscribe takes. Thread-safe.
  HandlerId Subscribe(Handler handler);
  // False when the id is not subscribed. Thread-safe.
  bool Unsubscribe(HandlerId id);
  bool HasHandlers() const;

 private:
  friend class ScientificFloat;

  struct Slot {
    HandlerId id;  // never 0
    Handler handler;
  };
  using Snapshot = std::vector<Slot>;

  void Raise() const;

  std::atomic<std::shared_ptr<const Snapshot>> _slots;  // null until the first Subscribe
};

}  // namespace Halvek::FloatingPoint
