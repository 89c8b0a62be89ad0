#pragma once
// game/stats/ListStat.h — an observable list of T, saved as its JSON text.
//
// Built from text: a bare JSON array (text without "_list") is first wrapped into the list's
// object form {"_list" : [...]}; an empty text gives an empty list. Reconstruct reads the saved text
// as it is, which is always the object form because that is what the stat writes.
#include <string>
#include <string_view>

#include "game/stats/CollectionStat.h"
#include "game/stats/ObservableList.h"

namespace VelStats {

template <class T>
class ListStat final : public CollectionStat<ObservableList<T>> {
 public:
  explicit ListStat(const std::string& current) : CollectionStat<ObservableList<T>>(Wrapped(current)) {}

  const ObservableList<T>& List() const { return this->Held(); }

 protected:
  std::string_view TypeMarker() const override { return "ObservableList"; }

 private:
  static std::string Wrapped(const std::string& text) {
    if (text.empty() || text.find("_list") != std::string::npos) return text;
    return "{\"_list\" : " + text + "}";
  }
};

}  // namespace VelStats
