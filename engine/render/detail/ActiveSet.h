#pragma once
// engine/render/detail/ActiveSet.h — the enabled instances of one component type.
//
// Render components join in OnEnable and leave in OnDisable, so a frame walks exactly what is
// visible without searching the scene tree.
#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class ActiveSet {
 public:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* item) { Items().push_back(item); }
  static void Remove(T* item) { std::erase(Items(), item); }
};

}  // namespace engine::detail
