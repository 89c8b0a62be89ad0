#pragma once
// game/stats/IObservableModel.h — the base of a model object kept in an ObjectStat.
//
// A model raises PropertyChanged(name) whenever one of its fields changes, so the stat that holds
// it can re-serialize and mark itself dirty. A model must be default-constructible and convertible
// to and from nlohmann::json (to_json/from_json found by ADL, field names as keys).
#include <string>

#include "engine/core/Event.h"

namespace VelStats {

class IObservableModel {
 public:
  IObservableModel() = default;
  virtual ~IObservableModel() = default;
  // Copies take the fields only: listeners belong to the object they subscribed to.
  IObservableModel(const IObservableModel&) {}
  IObservableModel& operator=(const IObservableModel&) { return *this; }

  engine::Event<const std::string&>& PropertyChanged() { return _propertyChanged; }

 protected:
  void OnPropertyChanged(const std::string& propertyName) { _propertyChanged.Raise(propertyName); }

 private:
  engine::Event<const std::string&> _propertyChanged;
};

}  // namespace VelStats
