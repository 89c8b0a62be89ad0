#pragma once
// game/stats/CollectionStat.h — the shared body of ListStat and DictStat: an observable collection
// whose JSON text is Current.
//
// Every change of the collection re-serializes it into Current and marks the stat dirty. Set with
// a collection adopts it (and marks dirty when it is not the one already held); a Set that only
// flagged the stat would report a change that was never stored.
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Event.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/stats/JsonText.h"
#include "game/stats/StringStat.h"

namespace VelStats {

template <class Collection>
class CollectionStat : public StringStat {
 public:
  const std::type_info& GetStatType() const override { return typeid(Collection); }

  // Accepts any type of the collection family (its name contains the family's marker); Get and
  // Set then still demand the exact type.
  void ValidateType(const std::type_info& type) const override {
    if (TarvoUtils::ReadableTypeName(type).find(TypeMarker()) == std::string::npos) throw std::bad_cast();
  }

  bool Reconstruct(const std::string& value) override {
    auto parsed = value.empty() ? std::optional<Collection>(Collection()) : JsonText::Read<Collection>(value);
    if (!parsed) return false;
    SetCurrent(value);
    Adopt(std::move(*parsed));
    return true;
  }

 protected:
  // text must be readable: it is the authored default, and a bad one is a programming error.
  explicit CollectionStat(const std::string& text) : StringStat(std::string()) {
    auto parsed = text.empty() ? std::optional<Collection>(Collection()) : JsonText::Read<Collection>(text);
    if (!parsed) throw std::invalid_argument("Unreadable default JSON text for a collection stat: " + text);
    Adopt(std::move(*parsed));
    SetCurrent(JsonText::Write(_collection));
  }

  virtual std::string_view TypeMarker() const = 0;

  const Collection& Held() const { return _collection; }

  const void* GetValue(const std::type_info& type) const override {
    if (type != typeid(Collection)) throw std::bad_cast();
    return &_collection;
  }
  bool SetValue(const std::type_info& type, const void* value) override {
    if (type != typeid(Collection)) throw std::bad_cast();
    const auto& next = *static_cast<const Collection*>(value);
    if (next.SharesStateWith(_collection)) return false;
    Adopt(next);
    OnCollectionChanged();
    return true;
  }

 private:
  void Adopt(Collection collection) {
    _listening.Reset();
    _collection = std::move(collection);
    _listening = engine::Connect(_collection.Changed(), [this] { OnCollectionChanged(); });
  }
  void OnCollectionChanged() {
    SetCurrent(JsonText::Write(_collection));
    SetIsDirty(true);
  }

  Collection _collection;
  engine::Connection _listening;  // after _collection: it goes first, while the event still exists
};

}  // namespace VelStats
