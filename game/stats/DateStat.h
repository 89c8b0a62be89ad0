#pragma once
// game/stats/DateStat.h — a date-time stat, held (and saved) as its 64-bit tick count: 100 ns units
// since 0001-01-01, within [Min, Max] = [the first, the last tick of year 9999].
#include <cstdint>
#include <typeinfo>

#include "foundation/utils/DateTime.h"
#include "game/stats/BaseStat.h"

namespace VelStats {

class DateStat final : public BaseStat {
 public:
  static constexpr std::int64_t Min = TarvoUtils::DateTime::MinTicks;
  static constexpr std::int64_t Max = TarvoUtils::DateTime::MaxTicks;

  explicit DateStat(std::int64_t currentTicks) : _current(currentTicks) {}
  DateStat() : DateStat(Min) {}

  std::int64_t Current() const { return _current.Ticks(); }
  const std::type_info& GetStatType() const override { return typeid(TarvoUtils::DateTime); }

 protected:
  const void* GetValue(const std::type_info& /*type*/) const override { return &_current; }
  bool SetValue(const std::type_info& type, const void* value) override;

 private:
  TarvoUtils::DateTime _current;  // kind Unspecified: only the ticks are kept, as on disk
};

}  // namespace VelStats
