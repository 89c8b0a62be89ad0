#pragma once
// engine/core/Component.h — behaviour attached to a scene object.
//
// Lifecycle, in the order the runtime calls it:
//   Awake        once, when the component first exists on an object that is active in the hierarchy
//   OnEnable     each time it becomes enabled and active
//   Start        once, before its first Update (at the start of the next frame's update phase)
//   FixedUpdate  every fixed step; Update every frame; LateUpdate every frame after routines and tweens
//   OnDisable    each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy    once, when it is really removed (end of the frame in which Destroy was called),
//                only for a component that was awoken
// Application events (pause, focus, quit) go to every awoken component whose object is alive.
//
// Editor-set fields: a component type registered with ComponentRegistry reads them from its
// template in ReadFields(), called before Awake.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return _awake; }

  // Starts a routine owned by this component: it stops when the component is destroyed or its
  // object is deactivated, like any routine of a component. The first step runs within this call.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Editor fields; the default reads none.
  virtual void ReadFields(FieldReader& fields);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awake = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _removed = false;        // OnDestroy ran; waiting to be freed
};

}  // namespace engine
