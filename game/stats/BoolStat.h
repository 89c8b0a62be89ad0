/*
 * Holds a flag that Set overwrites only when the value differs, so setting true over true reports
 * no change and leaves the dirty flag alone.
 */
#pragma once
// game/stats/BoolStat.h — a true/false stat.
#include <typeinfo>

#include "game/stats/BaseStat.h"

namespace VelStats {

class BoolStat final : public BaseStat {
 public:
  explicit BoolStat(bool current) : _current(current) {}

  bool Current() const { return _current; }
  const std::type_info& GetStatType() const override { return typeid(bool); }

 protected:
  const void* GetValue(const std::type_info& /*type*/) const override { return &_current; }
  bool SetValue(const std::type_info& /*type*/, const void* value) override {
    const bool next = *static_cast<const bool*>(value);
    if (next == _current) return false;
    _current = next;
    // Follows the assignment, so a Changed listener that reads the stat gets the new value.
    SetIsDirty(true);
    return true;
  }

 private:
  bool _current;
};

}  // namespace VelStats
