/*
 * Combines the canvas groups that apply to an object by walking from it towards the root on each
 * query. One shared walk serves alpha, interaction and raycasts, so all three agree on which
 * groups count.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Calls visit for each enabled group from the object up, until a group ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    bool stop = false;
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      visit(*group);
      stop = stop || group->IgnoreParentGroups();
    }
    // Checked only after all groups on this object were visited, so a second group beside the one
    // that ignores its parents still counts.
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::GroupAlpha(const GameObject& object) {
  // Two nested groups at 0.5 give 0.25; with no enabled group the result stays 1.
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.Interactable(); });
  return allow;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.BlocksRaycasts(); });
  return allow;
}

void CanvasGroup::ReadFields(FieldReader& fields) {
  float alpha = _alpha;
  fields.Field("alpha", alpha);
  // Data out of range is reported here, whereas SetAlpha quietly clamps it.
  if (alpha < 0.0f || alpha > 1.0f) fields.Fail("alpha", "must be between 0 and 1");
  _alpha = alpha;
  fields.Field("interactable", _interactable);
  fields.Field("blocksRaycasts", _blocksRaycasts);
  fields.Field("ignoreParentGroups", _ignoreParentGroups);
}

}  // namespace engine
