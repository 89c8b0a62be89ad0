/*
 * Keeps the scene tree consistent: who owns a node, whether it is active, and when its components
 * are told. RefreshActivation() combines a node's own flag with its parent's state and then walks
 * down the subtree, so a change made by SetActive() or SetParent() reaches the components below.
 * Attach() does the same wake-up for a single component added later. While the runtime's _building
 * count is not zero, active flags are still computed but these component callbacks are held back.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : _runtime(runtime), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component& ref = *component;
  _components.push_back(std::move(component));
  _runtime.RegisterComponent(ref);
  // On an object that is already active the component wakes at once; otherwise it waits for a
  // later RefreshActivation().
  if (_live && _activeInHierarchy && _runtime._building == 0) {
    ref._awake = true;
    ref.Awake();
    // Awake() may have disabled or removed the component, deactivated the object or already led to
    // OnEnable(), so every condition is read again here.
    if (ref._enabled && !ref._removed && _activeInHierarchy && !ref._enabledCalled) {
      ref._enabledCalled = true;
      ref.OnEnable();
    }
  }
  return ref;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  // A subtree moved under a live parent becomes live with it; a root keeps its own value.
  if (_parent != nullptr) _live = _parent->_live;
  const bool active = _live && _activeSelf && ParentActive() && !_runtime._tearingDown;
  const bool changed = active != _activeInHierarchy;
  _activeInHierarchy = active;
  if (_runtime._building == 0) {
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
      // This refers to the component itself, not to the vector slot, so it stays valid when a
      // callback makes the vector grow.
      Component& c = *_components[i];
      if (c._removed) continue;
      if (active) {
        if (!c._awake) {
          c._awake = true;
          c.Awake();
        }
        if (c._enabled && !c._enabledCalled && _activeInHierarchy) {
          c._enabledCalled = true;
          c.OnEnable();
        }
      } else {
        if (c._enabledCalled) {
          c._enabledCalled = false;
          c.OnDisable();
        }
        // Routines are stopped only on the switch to inactive; refreshing an object that was
        // already inactive leaves them alone.
        if (changed) _runtime.Routines().StopOwnedBy(&c);
      }
    }
  }
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActivation();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this)))
    throw std::logic_error("GameObject::SetParent would make a cycle");
  // The world pose must be read before Detach(), while the old ancestors still determine it.
  const glm::vec3 position = _transform.Position();
  const glm::quat rotation = _transform.Rotation();
  const glm::vec3 scale = _transform.LossyScale();

  std::unique_ptr<GameObject> self = _runtime.Detach(*this);
  _parent = parent;
  if (parent == nullptr) {
    _runtime._roots.push_back(std::move(self));
  } else {
    _persistent = false;
    parent->_children.push_back(std::move(self));
  }
  if (worldPositionStays) {
    _transform.SetPosition(position);
    _transform.SetRotation(rotation);
    const glm::vec3 parentScale = parent == nullptr ? glm::vec3(1.0f) : parent->_transform.LossyScale();
    // Dividing by the parent's size and restoring its sign keeps the world scale: 6 under a parent
    // of -2 gives 6 / 2 * -1 = -3 locally. The floor of 1e-6 avoids a division by zero.
    _transform.SetLocalScale(scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
  }
  RefreshActivation();
}

int GameObject::SiblingIndex() const {
  const auto& siblings = _parent != nullptr ? _parent->_children : _runtime._roots;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = _parent != nullptr ? _parent->_children : _runtime._roots;
  const int current = SiblingIndex();
  if (current < 0) return;
  // The index counts positions in the finished list: moving A to 2 in [A, B, C] first leaves [B,
  // C], then inserts at 2 to give [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    // "A/B" is looked up as "A", then "B" below it. Without a slash, substr() takes the whole
    // rest. An empty path returns this object.
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : node->_children)
      if (child->_name == name && !child->_destroyPending) {
        next = child.get();
        break;
      }
    if (next == nullptr) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = _parent; o != nullptr; o = o->_parent)
    if (o == &ancestor) return true;
  return false;
}

}  // namespace engine
