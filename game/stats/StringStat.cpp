/*
 * Stores new text and marks the stat dirty only when it differs, so setting an equal string causes
 * no save.
 */
#include "game/stats/StringStat.h"

namespace VelStats {

bool StringStat::Reconstruct(const std::string& /*value*/) { return true; }

bool StringStat::SetValue(const std::type_info& /*type*/, const void* value) {
  const auto& next = *static_cast<const std::string*>(value);
  if (next == _current) return false;
  _current = next;
  SetIsDirty(true);
  return true;
}

}  // namespace VelStats
