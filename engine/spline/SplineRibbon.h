#pragma once
// engine/spline/SplineRibbon.h — a strip of geometry along a SplinePath: the road the runner runs
// on, the kerbs of its lane, a fence.
//
// Builds its mesh once, when it awakes, into the MeshRenderer on the same object (which supplies
// the material), in that object's local space; so the ribbon object may sit anywhere. The cross
// section is a rectangle "width" wide and "thickness" high (0: a flat strip facing up), centred
// "offset" to the right of the path and lifted by "lift". "step" is the distance between cross
// sections; curves stay smooth at the default.
//
// JSON: { "type": "SplineRibbon", "path": "@path", "width": 4, "offset": 0, "lift": 0,
//         "thickness": 0, "step": 0.5, "from": 0, "to": 1 }   ("from"/"to": part of the path, 0..1)
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class SplineRibbon : public Component {
 public:
  struct Shape {
    float width = 4;
    float offset = 0;
    float lift = 0;
    float thickness = 0;
    float step = 0.5f;
    float from = 0;
    float to = 1;
  };

  // The ribbon's triangles in the space of `space` (nullptr: world).
  static primitives::Geometry Build(const SplinePath& path, const Shape& shape, const Transform* space);

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  Ref<SplinePath> _path;
  Shape _shape;
};

}  // namespace engine
