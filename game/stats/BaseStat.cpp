/*
 * Keeps the dirty flag and the type check shared by the stats; the flag is stored before Changed
 * is raised.
 */
#include "game/stats/BaseStat.h"

namespace VelStats {

void BaseStat::SetIsDirty(bool isDirty) {
  _isDirty = isDirty;
  if (isDirty) _changed.Raise();
}

void BaseStat::ValidateType(const std::type_info& type) const {
  if (type != GetStatType()) throw std::bad_cast();
}

bool BaseStat::SetValue(const std::type_info& /*type*/, const void* /*value*/) {
  SetIsDirty(true);
  return true;
}

}  // namespace VelStats
