/*
 * Sorts the edges before comparing, so Clamp(5, 3, 1) gives 3; a NaN value fails both comparisons
 * and is returned unchanged.
 */
#include "numbers/NumberExtensions.h"

#include <algorithm>

namespace numbers::NumberExtensions {

float Clamp(float value, float edge1, float edge2) {
  const float lo = std::min(edge1, edge2);
  const float hi = std::max(edge1, edge2);
  return value < lo ? lo : (value > hi ? hi : value);
}

}  // namespace numbers::NumberExtensions
