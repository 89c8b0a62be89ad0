/*
 * Keeps stats reachable by key and in insertion order at once: _index maps each key to a position
 * in _entries, and Add, Replace and At go through it. No method removes or reorders entries, so a
 * stored position stays valid.
 */
#include "game/stats/StatDictionary.h"

#include <stdexcept>

namespace VelStats {

void StatDictionary::Add(std::string key, std::shared_ptr<BaseStat> stat) {
  if (!stat) throw std::invalid_argument("A stat dictionary entry needs a stat: " + key);
  if (Contains(key)) throw std::invalid_argument("The stat key is already in the dictionary: " + key);
  // The size before the push is the new entry's position, 0 for the first. The key is copied here
  // because the next line moves it away.
  _index.emplace(key, _entries.size());
  _entries.push_back(Entry{std::move(key), std::move(stat)});
}

void StatDictionary::Replace(std::string_view key, std::shared_ptr<BaseStat> stat) {
  if (!stat) throw std::invalid_argument("A stat dictionary entry needs a stat: " + std::string(key));
  auto it = _index.find(key);
  if (it == _index.end()) throw std::out_of_range("The stat key is not in the dictionary: " + std::string(key));
  _entries[it->second].stat = std::move(stat);
}

BaseStat& StatDictionary::At(std::string_view key) const {
  auto it = _index.find(key);
  if (it == _index.end()) throw std::out_of_range("The stat key is not in the dictionary: " + std::string(key));
  return *_entries[it->second].stat;
}

}  // namespace VelStats
