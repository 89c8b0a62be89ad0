#pragma once
// engine/render/MeshPrimitives.h — builders for the primitive shapes (see Mesh.h for sizes).
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::primitives {

struct Geometry {
  std::vector<Mesh::Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

Geometry Box();
Geometry Sphere(int slices = 24, int stacks = 16);
Geometry Cylinder(int slices = 24);
Geometry Capsule(int slices = 24, int capStacks = 8);
Geometry Plane();
Geometry Quad();

}  // namespace engine::primitives
