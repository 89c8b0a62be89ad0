#pragma once
// game/stats/LongStat.h — a 64-bit signed integer stat within [Min, Max].
#include <cstdint>

#include "game/stats/BoundedStat.h"

namespace VelStats {

class LongStat final : public BoundedStat<std::int64_t> {
 public:
  using BoundedStat::BoundedStat;
};

}  // namespace VelStats
