#pragma once
// engine/physics/detail/GeometryCheck.h — what is wrong with a collider geometry, if anything,
// named by the JSON field an author would fix.
#include <optional>
#include <string>

#include "engine/physics/ColliderGeometry.h"

namespace engine::detail {

struct GeometryProblem {
  std::string field;  // "size", "radius", "height" or "points"
  std::string message;
};

std::optional<GeometryProblem> CheckGeometry(const ColliderGeometry& geometry);

}  // namespace engine::detail
