#pragma once
// engine/core/GameObject.h — a node of the scene tree: name, tag, active flag, transform,
// components and child objects.
//
// A GameObject owns its components and its children. Root objects are owned by the Runtime.
// Create objects with Runtime::CreateObject() or by instantiating a template (Assets.h).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

class GameObject final : public Object {
 public:
  GameObject(Runtime& runtime, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Runtime& GetRuntime() const { return _runtime; }

  // Hierarchy. A null parent makes the object a root. worldPositionStays keeps the world pose.
  GameObject* Parent() const { return _parent; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return _children.size(); }
  GameObject& Child(std::size_t index) const { return *_children.at(index); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a "Child/Grandchild" path of names; nullptr when there is none.
  GameObject* Find(std::string_view path) const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_removed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_removed) found.push_back(t);
    return found;
  }
  // Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  std::size_t ComponentCount() const { return _components.size(); }
  Component& ComponentAt(std::size_t index) const { return *_components.at(index); }

 private:
  friend class Runtime;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> component);
  // Runs Awake/OnEnable/OnDisable for this subtree after its active state may have changed.
  void RefreshActivation();
  bool ParentActive() const { return _parent == nullptr ? true : _parent->_activeInHierarchy; }

  Runtime& _runtime;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;  // set when the object joins the live scene
  bool _live = false;               // part of the running scene (false while a template builds)
  bool _persistent = false;         // kept across scene loads (roots only)
  Transform _transform;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
