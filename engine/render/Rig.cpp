/*
 * Finds each constraint's child once, then every late update slerps from the child's unblended
 * rotation to the held one. Remembering its own last write lets the rig tell a fresh animation
 * pose from its own result.
 */
#include "engine/render/Rig.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void Rig::Constraint::ReadFields(FieldReader& fields) {
  fields.Required("path", path);
  fields.Required("rotation", rotation);
}

void Rig::ReadFields(FieldReader& fields) {
  fields.Field("weight", _weight);
  fields.Field("constraints", _constraints);
  SetWeight(_weight);
}

// std::clamp would let NaN through, so a non-finite weight becomes 0.
void Rig::SetWeight(float weight) { _weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f; }

void Rig::AddConstraint(Constraint constraint) {
  _constraints.push_back(std::move(constraint));
  if (IsAwake()) ResolveTargets();
}

void Rig::ResolveTargets() {
  _targets.clear();
  for (const Constraint& constraint : _constraints) {
    Target target;
    target.object = GetGameObject().Find(constraint.path);
    if (!target.object)
      log::Warning(fmt::format("Rig on '{}': no child at \"{}\"", GetGameObject().Name(), constraint.path));
    else target.base = target.object->GetTransform().LocalRotation();
    // Pushed even when the child is missing, because Apply() pairs _targets[i] with
    // _constraints[i].
    _targets.push_back(target);
  }
}

void Rig::Apply() {
  for (std::size_t i = 0; i < _targets.size(); ++i) {
    Target& target = _targets[i];
    GameObject* object = target.object.Get();
    if (object == nullptr) continue;
    Transform& transform = object->GetTransform();
    const glm::quat current = transform.LocalRotation();
    // Anything but our own last write means the animation moved the child this frame.
    if (!target.hasWritten || std::abs(glm::dot(current, target.written)) < 0.999999f) target.base = current;
    // Starts from base, not current: at weight 0.5, a base of 0° and a held -70° give -35° every
    // frame, where blending from current would creep on to -52.5°.
    const glm::quat blended = glm::slerp(target.base, _constraints[i].rotation, _weight);
    transform.SetLocalRotation(blended);
    target.written = transform.LocalRotation();
    target.hasWritten = true;
  }
}

}  // namespace engine
