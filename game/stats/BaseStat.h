#pragma once
// game/stats/BaseStat.h — one named value of the stat store, with a dirty flag.
//
// Get<T>() and Set<T>(value) are typed views of a stat whose value kind is fixed when it is built:
// asking with any other T than GetStatType() is a programming error and throws std::bad_cast,
// changing nothing. Behind the two templates sit the type-erased slots GetValue/SetValue, which the
// concrete stats implement for their one type; C++ has no virtual templates, and this keeps Get of
// a value stat free of heap allocation.
#include <typeinfo>

#include "engine/core/Event.h"

namespace VelStats {

class BaseStat {
 public:
  BaseStat() = default;
  virtual ~BaseStat() = default;
  BaseStat(const BaseStat&) = delete;
  BaseStat& operator=(const BaseStat&) = delete;

  // Raised whenever the stat is marked dirty.
  engine::Event<>& Changed() { return _changed; }

  bool IsDirty() const { return _isDirty; }
  // Marking dirty raises Changed each time; marking clean raises nothing.
  void SetIsDirty(bool isDirty);

  template <class T>
  T Get() const {
    ValidateType(typeid(T));
    return *static_cast<const T*>(GetValue(typeid(T)));
  }
  // True when the stat changed.
  template <class T>
  bool Set(const T& value) {
    ValidateType(typeid(T));
    return SetValue(typeid(T), &value);
  }

  virtual const std::type_info& GetStatType() const = 0;
  // Throws std::bad_cast when type is not the stat's type.
  virtual void ValidateType(const std::type_info& type) const;

 protected:
  // Both receive a type that passed ValidateType; the pointer is a T of that type. They throw
  // std::bad_cast when the stat cannot hand out or take that exact type.
  virtual const void* GetValue(const std::type_info& type) const = 0;
  // The base marks the stat dirty and reports a change.
  virtual bool SetValue(const std::type_info& type, const void* value);

 private:
  engine::Event<> _changed;
  bool _isDirty = false;
};

}  // namespace VelStats
