#pragma once
// foundation/utils/SingletonBehaviour.h — base of scene components that exist once per type.
//
// Instance() finds the one instance lazily: the stored one while it lives, else the first live
// component of type T in the scene (depth first), whose OnAwake() then runs. The kept instance runs
// OnAwake() exactly once, on the first access of Instance() (which may come from another
// component before this one's own Awake); every later duplicate destroys its whole scene object.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace TarvoUtils {

std::string ReadableTypeName(const std::type_info& type);

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* Instance() {
    if (T* stored = Stored().Get(); stored != nullptr && !stored->IsDestroyPending()) return stored;
    T* found = Search();
    Stored() = found;
    if (found == nullptr) {
      MissingInstance();
      return nullptr;
    }
    found->RunOnAwake();
    return found;
  }
  static void SetInstance(T* instance) { Stored() = instance; }

 protected:
  virtual void OnAwake() = 0;

  void Awake() override {
    T* instance = Instance();
    if (instance == nullptr) {
      instance = Search();
      Stored() = instance;
      if (instance != nullptr) {
        RunOnAwake();
      } else {
        MissingInstance();
      }
    }
    if (instance != nullptr && instance != this) engine::Runtime::Current().Destroy(GetGameObject());
  }

 private:
  static engine::Ref<T>& Stored() {
    static engine::Ref<T> instance;
    return instance;
  }
  static T* Search() {
    if (!engine::Runtime::Exists()) return nullptr;
    for (T* candidate : engine::Runtime::Current().FindObjectsOfType<T>())
      if (!candidate->IsDestroyPending() && !candidate->GetGameObject().IsDestroyPending()) return candidate;
    return nullptr;
  }
  static void MissingInstance() {
    engine::log::Error("An instance of " + ReadableTypeName(typeid(T)) + " is needed in the scene, but there is none.");
  }
  void RunOnAwake() {
    if (_onAwakeRan) return;
    _onAwakeRan = true;
    OnAwake();
  }

  bool _onAwakeRan = false;
};

}  // namespace TarvoUtils
