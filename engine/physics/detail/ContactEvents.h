#pragma once
// engine/physics/detail/ContactEvents.h — turns the narrow phase's touching pairs after each step
// into trigger enter/stay/exit and collision enter/exit calls on the two objects' components.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

class btDispatcher;

namespace engine {
class Collider;
}

namespace engine::detail {

class ContactEvents {
 public:
  // Reads the pairs touching after a step, then delivers what changed since the last call.
  void Update(btDispatcher& dispatcher);
  std::size_t PairCount() const { return _pairs.size(); }

 private:
  struct Pair {
    std::uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
    bool trigger = false;
    Ref<Collider> a, b;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f};         // from b towards a
    glm::vec3 velocityOfBFromA{0.0f};  // b's velocity minus a's, before the step
    bool operator<(const Pair& other) const;
    bool SameAs(const Pair& other) const { return idA == other.idA && idB == other.idB && trigger == other.trigger; }
  };
  enum class Kind { Enter, Stay, Exit };

  void Collect(btDispatcher& dispatcher, std::vector<Pair>& out) const;
  static void Deliver(const Pair& pair, Kind kind);

  std::vector<Pair> _pairs;  // sorted
  std::vector<Pair> _scratch;
};

}  // namespace engine::detail
