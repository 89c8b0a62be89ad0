#pragma once
// game/stats/DictStat.h — an observable dictionary from K to V, saved as its JSON text (an empty
// text gives an empty dictionary).
#include <string>
#include <string_view>

#include "game/stats/CollectionStat.h"
#include "game/stats/ObservableDict.h"

namespace VelStats {

template <class K, class V>
class DictStat final : public CollectionStat<ObservableDict<K, V>> {
 public:
  explicit DictStat(const std::string& current) : CollectionStat<ObservableDict<K, V>>(current) {}

  const ObservableDict<K, V>& Dict() const { return this->Held(); }

 protected:
  std::string_view TypeMarker() const override { return "ObservableDict"; }
};

}  // namespace VelStats
