#pragma once
// engine/ui/CanvasGroup.h — fades and switches off a whole subtree of UI at once.
//
// Groups multiply down the tree: an element's drawn alpha is the product of every enabled group
// above it (its own object included), and it is interactable, or catches the pointer, only when
// every such group allows it. A group with ignoreParentGroups stops the walk: the groups above it
// no longer count.
//
// Design decisions:
// - A non-interactable group still catches the pointer (when it blocks raycasts), so a greyed-out
//   panel does not let a tap fall through to what lies behind it; only its buttons stop reacting.
// - A group that does not block raycasts lets the pointer pass through its whole subtree, which is
//   how a fading panel is made click-through.
//
// JSON: { "type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true,
//         "ignoreParentGroups": false }
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
 public:
  CanvasGroup() : UiBehaviour(Kind::CanvasGroup) {}

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

  // The combined effect of the enabled groups on an object (its own and its ancestors').
  static float GroupAlpha(const GameObject& object);
  static bool GroupsAllowInteraction(const GameObject& object);
  static bool GroupsAllowRaycasts(const GameObject& object);

  void ReadFields(FieldReader& fields) override;

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
