#pragma once
// game/stats/ObjectStat.h — a model object of type T, saved as its JSON text.
//
// The stat type is std::shared_ptr<T>: like the list and dictionary stats, the stat and the game
// code share one live model, whose PropertyChanged re-serializes it into Current and marks the
// stat dirty. An empty text gives a fresh T.
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Event.h"
#include "game/stats/IObservableModel.h"
#include "game/stats/JsonText.h"
#include "game/stats/StringStat.h"

namespace VelStats {

template <class T>
class ObjectStat final : public StringStat {
  static_assert(std::is_base_of_v<IObservableModel, T>, "an ObjectStat model derives from IObservableModel");

 public:
  using Model = std::shared_ptr<T>;

  // current must be readable: it is the authored default, and a bad one is a programming error.
  explicit ObjectStat(const std::string& current) : StringStat(current) {
    auto parsed = Parse(current);
    if (!parsed) throw std::invalid_argument("Unreadable default JSON text for an object stat: " + current);
    Adopt(std::move(parsed));
  }

  const Model& ObjectModel() const { return _objectModel; }
  const std::type_info& GetStatType() const override { return typeid(Model); }

  // Adopts obj unless it is the held model or equal to it; true when it was adopted.
  bool SerializeObject(Model obj) {
    if (!obj || obj == _objectModel || IsEqual(*obj, *_objectModel)) return false;
    SetCurrent(JsonText::Write(*obj));
    Adopt(std::move(obj));
    SetIsDirty(true);
    return true;
  }
  // Adopts the model read from value unless value is Current; false when it is the same text or
  // cannot be read (nothing changes then).
  bool ParseString(const std::string& value) {
    if (value == Current()) return false;
    auto parsed = Parse(value);
    if (!parsed) return false;
    SetCurrent(value);
    Adopt(std::move(parsed));
    SetIsDirty(true);
    return true;
  }
  bool Reconstruct(const std::string& value) override {
    auto parsed = Parse(value);
    if (!parsed) return false;
    SetCurrent(value);
    Adopt(std::move(parsed));
    return true;
  }

 protected:
  const void* GetValue(const std::type_info& /*type*/) const override { return &_objectModel; }
  bool SetValue(const std::type_info& /*type*/, const void* value) override {
    return SerializeObject(*static_cast<const Model*>(value));
  }

 private:
  static Model Parse(const std::string& text) {
    if (text.empty()) return std::make_shared<T>();
    auto parsed = JsonText::Read<T>(text);
    return parsed ? std::make_shared<T>(std::move(*parsed)) : nullptr;
  }
  static bool IsEqual(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
      return a == b;
    } else {
      return false;
    }
  }
  void Adopt(Model model) {
    _listening.Reset();
    _objectModel = std::move(model);
    _listening = engine::Connect(_objectModel->PropertyChanged(), [this](const std::string&) {
      SetCurrent(JsonText::Write(*_objectModel));
      SetIsDirty(true);
    });
  }

  Model _objectModel;
  engine::Connection _listening;  // after _objectModel: it goes first, while the event still exists
};

}  // namespace VelStats
