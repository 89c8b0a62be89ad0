#pragma once
// game/stats/ObservableList.h — a list that tells its listeners about every change.
//
// ObservableList is a handle: copies share one list, as a stat and the game code that got the list
// from it must see the same items. JSON form: {"_list": [item, ...]}.
// Index errors are programming errors and throw std::out_of_range.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace VelStats {

template <class T>
class ObservableList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  ObservableList() : _state(std::make_shared<State>()) {}

  // Raised after every change of the items.
  engine::Event<>& Changed() const { return _state->changed; }

  std::size_t Count() const { return _state->items.size(); }
  const T& operator[](std::size_t index) const { return _state->items.at(index); }
  const_iterator begin() const { return _state->items.begin(); }
  const_iterator end() const { return _state->items.end(); }
  const std::vector<T>& Items() const { return _state->items; }
  bool Contains(const T& item) const {
    for (const T& each : _state->items)
      if (each == item) return true;
    return false;
  }

  void Add(T item) {
    _state->items.push_back(std::move(item));
    Notify();
  }
  void Insert(std::size_t index, T item) {
    if (index > Count()) throw std::out_of_range("ObservableList::Insert index out of range");
    _state->items.insert(_state->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    Notify();
  }
  void SetAt(std::size_t index, T item) {
    _state->items.at(index) = std::move(item);
    Notify();
  }
  void RemoveAt(std::size_t index) {
    if (index >= Count()) throw std::out_of_range("ObservableList::RemoveAt index out of range");
    _state->items.erase(_state->items.begin() + static_cast<std::ptrdiff_t>(index));
    Notify();
  }
  // False (and no notification) when the item is not in the list.
  bool Remove(const T& item) {
    auto& items = _state->items;
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (*it == item) {
        items.erase(it);
        Notify();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    _state->items.clear();
    Notify();
  }

  bool SharesStateWith(const ObservableList& other) const { return _state == other._state; }

  friend void to_json(nlohmann::json& json, const ObservableList& list) {
    json = nlohmann::json{{"_list", list._state->items}};
  }
  // Fills a fresh list; throws nlohmann::json::exception on text of another shape.
  friend void from_json(const nlohmann::json& json, ObservableList& list) {
    ObservableList parsed;
    json.at("_list").get_to(parsed._state->items);
    list = std::move(parsed);
  }

 private:
  struct State {
    std::vector<T> items;
    engine::Event<> changed;
  };

  void Notify() { _state->changed.Raise(); }

  std::shared_ptr<State> _state;
};

}  // namespace VelStats
