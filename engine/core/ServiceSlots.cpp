/*
 * Keeps type-erased objects both in creation order and by type index, and destroys them from the
 * back.
 */
#include "engine/core/ServiceSlots.h"

namespace engine {

std::size_t ServiceSlots::NextIndex() {
  static std::size_t next = 0;
  return next++;
}

void ServiceSlots::Add(std::size_t index, void* object, void (*destroy)(void*)) {
  if (index >= _byIndex.size()) _byIndex.resize(index + 1, nullptr);
  _byIndex[index] = object;
  _slots.push_back(Slot{index, object, destroy});
}

void ServiceSlots::DestroyAll() {
  while (!_slots.empty()) {
    // Copied and unlisted before destroy runs, because destroy may add new slots.
    const Slot slot = _slots.back();
    _slots.pop_back();
    _byIndex[slot.index] = nullptr;
    slot.destroy(slot.object);
  }
}

}  // namespace engine
