/*
 * Edits the listener list by copying it, changing the copy and publishing that, so a raise can run
 * handlers without a lock while they subscribe or unsubscribe.
 */
#include "numbers/PropertyChangedEvent.h"

#include <algorithm>

namespace Halvek::FloatingPoint {

namespace {
// Shared by all events, so an id from one event matches no slot in another.
std::atomic<PropertyChangedEvent::HandlerId> nextHandlerId{1};
}  // namespace

PropertyChangedEvent::HandlerId PropertyChangedEvent::Subscribe(Handler handler) {
  const HandlerId id = nextHandlerId.fetch_add(1, std::memory_order_relaxed);
  std::shared_ptr<const Snapshot> current = _slots.load();
  for (;;) {
    auto next = std::make_shared<Snapshot>(current ? *current : Snapshot{});
    // Copied, not moved: a failed exchange reloads current, and the next pass needs the handler
    // again.
    next->push_back(Slot{id, handler});
    if (_slots.compare_exchange_weak(current, std::shared_ptr<const Snapshot>(std::move(next)))) return id;
  }
}

bool PropertyChangedEvent::Unsubscribe(HandlerId id) {
  std::shared_ptr<const Snapshot> current = _slots.load();
  for (;;) {
    if (!current) return false;
    auto found = std::find_if(current->begin(), current->end(), [id](const Slot& s) { return s.id == id; });
    if (found == current->end()) return false;
    auto next = std::make_shared<Snapshot>();
    next->reserve(current->size() - 1);
    for (const Slot& slot : *current)
      if (slot.id != id) next->push_back(slot);
    // Stays null when the last slot goes, as before the first Subscribe.
    std::shared_ptr<const Snapshot> replacement;
    if (!next->empty()) replacement = std::move(next);
    if (_slots.compare_exchange_weak(current, replacement)) return true;
  }
}

bool PropertyChangedEvent::HasHandlers() const {
  auto current = _slots.load();
  return current && !current->empty();
}

void PropertyChangedEvent::Raise() const {
  // Holding this pointer keeps the running handler alive even if it unsubscribes itself.
  const std::shared_ptr<const Snapshot> snapshot = _slots.load();
  if (!snapshot) return;
  for (const Slot& slot : *snapshot) slot.handler();
}

}  // namespace Halvek::FloatingPoint
