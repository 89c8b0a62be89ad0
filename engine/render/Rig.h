#pragma once
// engine/render/Rig.h — blends a held pose over whatever the Animator plays, by a weight 0..1.
//
// Each constraint names a child (a "Child/Grandchild" path below the rig's object) and the local
// rotation it should hold; at weight 1 the child holds it, at 0 the animation shows untouched,
// in between the two are blended (shortest arc). The blend runs in LateUpdate, after the Animator
// and the tweens of the frame. A child that nothing animates keeps its own rotation as the base,
// so blending frame after frame never drifts.
//
// JSON: { "type": "Rig", "weight": 0,
//         "constraints": [ { "path": "Body/ArmL", "rotation": [-70, 0, 0] }, ... ] }
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Rig : public Component {
 public:
  struct Constraint {
    std::string path;
    glm::quat rotation{1, 0, 0, 0};  // the held local rotation

    void ReadFields(FieldReader& fields);
  };

  float Weight() const { return _weight; }
  void SetWeight(float weight);
  const std::vector<Constraint>& Constraints() const { return _constraints; }
  void AddConstraint(Constraint constraint);

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override { ResolveTargets(); }
  void LateUpdate() override { Apply(); }

 private:
  struct Target {
    Ref<GameObject> object;
    glm::quat base{1, 0, 0, 0};     // the rotation before the rig's blend
    glm::quat written{1, 0, 0, 0};  // what the rig wrote last
    bool hasWritten = false;
  };
  void ResolveTargets();
  void Apply();

  std::vector<Constraint> _constraints;
  std::vector<Target> _targets;
  float _weight = 1;
};

}  // namespace engine
