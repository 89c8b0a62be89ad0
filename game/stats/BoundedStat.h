#pragma once
// game/stats/BoundedStat.h — the shared body of the numeric stats: a value kept within [Min, Max].
//
// Set clamps silently (an out-of-range amount is a normal game event, not an error); a value that
// is already Current after clamping changes nothing and raises nothing. A value handed to the
// constructor is not clamped: loading keeps what was saved, and the defaults are authored in range.
#include <algorithm>
#include <typeinfo>

#include "game/stats/BaseStat.h"

namespace VelStats {

template <class T>
class BoundedStat : public BaseStat {
 public:
  BoundedStat(T min, T max, T current) : _min(min), _max(max), _current(current) {}
  BoundedStat(T min, T max) : BoundedStat(min, max, min) {}

  T Min() const { return _min; }
  T Max() const { return _max; }
  T Current() const { return _current; }

  const std::type_info& GetStatType() const override { return typeid(T); }

 protected:
  const void* GetValue(const std::type_info& /*type*/) const override { return &_current; }
  bool SetValue(const std::type_info& /*type*/, const void* value) override {
    const T clamped = std::clamp(*static_cast<const T*>(value), _min, _max);
    if (clamped == _current) return false;
    _current = clamped;
    SetIsDirty(true);
    return true;
  }

 private:
  T _min;
  T _max;
  T _current;
};

}  // namespace VelStats
