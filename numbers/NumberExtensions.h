#pragma once
// numbers/NumberExtensions.h — small numeric helpers.
namespace numbers::NumberExtensions {

// value clamped to the range between the two edges, which may come in either order.
float Clamp(float value, float edge1, float edge2);

}  // namespace numbers::NumberExtensions
