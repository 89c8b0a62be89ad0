#pragma once
// game/stats/IntStat.h — a 32-bit signed integer stat within [Min, Max].
#include <cstdint>

#include "game/stats/BoundedStat.h"

namespace VelStats {

class IntStat final : public BoundedStat<std::int32_t> {
 public:
  using BoundedStat::BoundedStat;
};

}  // namespace VelStats
