#pragma once
// engine/physics/RaycastHit.h — what a ray or sphere cast found, and how to filter a cast.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

// Bit n of a mask stands for layer n.
constexpr std::uint32_t LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

struct QueryFilter {
  float maxDistance = std::numeric_limits<float>::infinity();  // along the ray
  std::uint32_t layerMask = AllLayers;                         // layers the cast can hit
  bool hitTriggers = true;                                     // trigger colliders count as hits
};

struct RaycastHit {
  Collider* collider = nullptr;  // valid until the end of the frame (destruction is deferred)
  glm::vec3 point{0.0f};         // world space
  glm::vec3 normal{0.0f};        // surface normal at the point
  float distance = 0;            // from the ray origin

  GameObject& GetGameObject() const;
  Rigidbody* GetRigidbody() const;  // the Rigidbody that drives the collider, or null
};

}  // namespace engine
