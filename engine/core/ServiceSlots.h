#pragma once
// engine/core/ServiceSlots.h — one object per type, made on first use, destroyed newest first.
//
// The storage behind Runtime::Service<T>() and the service layer's context. Lookups are on hot
// paths (every tween handle call), so each type gets a dense index once per process and a lookup
// is one vector read. An object made while others are being destroyed joins the queue and goes
// too; during its own destruction an object is no longer found.
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class ServiceSlots {
 public:
  ServiceSlots() = default;
  ~ServiceSlots() { DestroyAll(); }
  ServiceSlots(const ServiceSlots&) = delete;
  ServiceSlots& operator=(const ServiceSlots&) = delete;

  // The one T, made with T(owner) when T takes one, else with T().
  template <class T, class Owner>
  T& Get(Owner& owner) {
    if (T* found = Find<T>()) return *found;
    T* made = nullptr;
    if constexpr (std::is_constructible_v<T, Owner&>) made = new T(owner);
    else made = new T();
    Add(IndexOf<T>(), made, [](void* p) { delete static_cast<T*>(p); });
    return *made;
  }
  template <class T>
  T* Find() const {
    const std::size_t index = IndexOf<T>();
    return index < _byIndex.size() ? static_cast<T*>(_byIndex[index]) : nullptr;
  }
  bool IsEmpty() const { return _slots.empty(); }
  void DestroyAll();

 private:
  struct Slot {
    std::size_t index;
    void* object;
    void (*destroy)(void*);
  };
  static std::size_t NextIndex();
  template <class T>
  static std::size_t IndexOf() {
    static const std::size_t index = NextIndex();
    return index;
  }
  void Add(std::size_t index, void* object, void (*destroy)(void*));

  std::vector<Slot> _slots;     // creation order
  std::vector<void*> _byIndex;  // by IndexOf<T>(); nullptr where none was made
};

}  // namespace engine
