#pragma once
// navigation/models/StackQueue.h — a list taken from the front: Push() puts an element next in
// line, Enqueue() puts it last. Pop/Dequeue/Peek on an empty list give a value-initialized T.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <list>
#include <utility>

namespace TarvoNavigation::Models {

template <class T>
class StackQueue {
 public:
  StackQueue() = default;
  template <class Range>
  explicit StackQueue(const Range& items) : _items(std::begin(items), std::end(items)) {}
  StackQueue(std::initializer_list<T> items) : _items(items) {}

  void Push(T item) { _items.push_front(std::move(item)); }
  void Enqueue(T item) { _items.push_back(std::move(item)); }
  T Pop() {
    if (_items.empty()) return T{};
    T front = std::move(_items.front());
    _items.pop_front();
    return front;
  }
  T Dequeue() {
    if (_items.empty()) return T{};
    T back = std::move(_items.back());
    _items.pop_back();
    return back;
  }
  T PeekStack() const { return _items.empty() ? T{} : _items.front(); }
  T PeekQueue() const { return _items.empty() ? T{} : _items.back(); }
  bool CheckIfExists(const T& item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }

  std::size_t Count() const { return _items.size(); }
  void Clear() { _items.clear(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  std::list<T> _items;
};

}  // namespace TarvoNavigation::Models
