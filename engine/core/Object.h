#pragma once
// engine/core/Object.h — the base of scene objects and components, and weak references to them.
//
// Scene objects and components are owned by the scene tree. Everyone else holds a Ref<T>, which
// turns empty once the referenced object has really been destroyed (at the end of the frame in
// which Destroy was called), so "is it still there?" is always one cheap test.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t InstanceId() const { return _instanceId; }
  // True from Destroy() until the object is gone at the end of the frame.
  bool IsDestroyPending() const { return _destroyPending; }

  const std::weak_ptr<void> LifeToken() const { return _life; }

 protected:
  friend class Runtime;
  friend class GameObject;
  bool _destroyPending = false;

 private:
  std::shared_ptr<void> _life;  // expires with the object
  std::uint64_t _instanceId;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : _object(object) {
    if (object != nullptr) _life = static_cast<const Object*>(object)->LifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (_object != nullptr && !_life.expired()) ? _object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* _object = nullptr;
  std::weak_ptr<void> _life;
};

}  // namespace engine
