#pragma once
// game/stats/FloatStat.h — a 32-bit float stat within [Min, Max].
#include <cstdint>

#include "game/stats/BoundedStat.h"

namespace VelStats {

class FloatStat final : public BoundedStat<float> {
 public:
  using BoundedStat::BoundedStat;
};

}  // namespace VelStats
