#pragma once
// engine/spline/SplineComponents.h — registers the path components by the names templates use.
namespace engine {
void RegisterSplineComponents();
}
