/*
 * Ties the path, follower and ribbon classes to the strings that select them in a template's
 * "type" field.
 */
#include "engine/spline/SplineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineRibbon.h"

namespace engine {

void RegisterSplineComponents() {
  ComponentRegistry::Register<SplinePath>("SplinePath");
  ComponentRegistry::Register<SplineFollower>("SplineFollower");
  ComponentRegistry::Register<SplineRibbon>("SplineRibbon");
}

}  // namespace engine
