/*
 * Clamps an assigned date to [Min, Max] and compares ticks alone, so equal ticks count as no
 * change.
 */
#include "game/stats/DateStat.h"

#include <algorithm>

namespace VelStats {

bool DateStat::SetValue(const std::type_info& /*type*/, const void* value) {
  const auto ticks = std::clamp(static_cast<const TarvoUtils::DateTime*>(value)->Ticks(), Min, Max);
  if (ticks == _current.Ticks()) return false;
  _current = TarvoUtils::DateTime(ticks);
  SetIsDirty(true);
  return true;
}

}  // namespace VelStats
