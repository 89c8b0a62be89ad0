/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable callbacks, and passes
 * its routines to the runtime with the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_removed && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Before Awake, after removal or under an inactive object only the flag changes. _enabledCalled
  // keeps the two callbacks strictly alternating.
  if (!_awake || _removed || !_gameObject->ActiveInHierarchy()) return;
  if (enabled && !_enabledCalled) {
    _enabledCalled = true;
    OnEnable();
  } else if (!enabled && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

void Component::StartRoutine(Routine routine) { _gameObject->GetRuntime().Routines().Start(std::move(routine), this); }

void Component::StopAllRoutines() { _gameObject->GetRuntime().Routines().StopOwnedBy(this); }

void Component::ReadFields(FieldReader& /*fields*/) {}

}  // namespace engine
