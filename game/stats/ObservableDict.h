#pragma once
// game/stats/ObservableDict.h — a dictionary that tells its listeners about every change.
//
// ObservableDict is a handle: copies share one dictionary (see ObservableList). Entries are kept in
// key order, so the same contents always give the same text. JSON form, the parallel lists that
// editor data uses for dictionaries: {"keys": [k, ...], "values": [v, ...]}; lists of different
// lengths are not a dictionary and fail to parse.
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace VelStats {

template <class K, class V>
class ObservableDict {
 public:
  using const_iterator = typename std::map<K, V>::const_iterator;

  ObservableDict() : _state(std::make_shared<State>()) {}

  // Raised after every change of the entries.
  engine::Event<>& Changed() const { return _state->changed; }

  std::size_t Count() const { return _state->entries.size(); }
  bool ContainsKey(const K& key) const { return _state->entries.count(key) != 0; }
  // Programming error (std::out_of_range) for a missing key; ContainsKey first.
  const V& At(const K& key) const { return _state->entries.at(key); }
  const_iterator begin() const { return _state->entries.begin(); }
  const_iterator end() const { return _state->entries.end(); }

  // Adds or replaces.
  void Set(const K& key, V value) {
    _state->entries.insert_or_assign(key, std::move(value));
    Notify();
  }
  // False (and no notification) when the key is not there.
  bool Remove(const K& key) {
    if (_state->entries.erase(key) == 0) return false;
    Notify();
    return true;
  }
  void Clear() {
    _state->entries.clear();
    Notify();
  }

  bool SharesStateWith(const ObservableDict& other) const { return _state == other._state; }

  friend void to_json(nlohmann::json& json, const ObservableDict& dict) {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : dict._state->entries) {
      keys.push_back(key);
      values.push_back(value);
    }
    json = nlohmann::json{{"keys", std::move(keys)}, {"values", std::move(values)}};
  }
  friend void from_json(const nlohmann::json& json, ObservableDict& dict) {
    std::vector<K> keys;
    std::vector<V> values;
    json.at("keys").get_to(keys);
    json.at("values").get_to(values);
    if (keys.size() != values.size())
      throw nlohmann::json::other_error::create(501, "keys and values differ in length", &json);
    ObservableDict parsed;
    for (std::size_t i = 0; i < keys.size(); ++i) parsed._state->entries.insert_or_assign(keys[i], values[i]);
    dict = std::move(parsed);
  }

 private:
  struct State {
    std::map<K, V> entries;
    engine::Event<> changed;
  };

  void Notify() { _state->changed.Raise(); }

  std::shared_ptr<State> _state;
};

}  // namespace VelStats
