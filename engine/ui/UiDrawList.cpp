/*
 * Flattens the active UI into a list ordered from bottom to top. Build picks the canvases that
 * start a layer, sorts them, and walks each one's objects depth first, parents before children.
 * Alpha, raycast permission and clip travel down the walk by value, so one branch cannot affect
 * its siblings. The entries hold plain pointers to objects and graphics, so a list must not
 * outlive them.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

struct Layer {
  Canvas* canvas;
  int order;
};

// What the objects above hand down to their children.
struct Inherited {
  float alpha = 1.0f;
  bool raycastable = true;
  std::optional<Rect2D> clip;
};

// All four corners are needed because the rectangle may be rotated: a 100 by 100 square turned by
// 45 degrees gets a box about 141 wide.
Rect2D BoundingBox(const UiRect& rect) {
  const auto c = rect.ScreenCorners();
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect2D{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect2D Intersect(const Rect2D& a, const Rect2D& b) {
  const glm::vec2 lo = glm::max(a.Min(), b.Min());
  // Raising hi to lo keeps the size from going negative: spans 0..10 and 20..30 give lo 20 and hi
  // 20, an empty box of width 0.
  const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
  return Rect2D{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void AddClip(std::optional<Rect2D>& clip, const UiRect& rect) {
  const Rect2D box = BoundingBox(rect);
  // No clip means unclipped, not empty, so the first mask's box is taken whole.
  clip = clip ? Intersect(*clip, box) : box;
}

// Must agree with ownLayer in PartsOf. If the two differed, a nested canvas could be drawn twice
// or not at all.
bool StartsOwnLayer(const Canvas& canvas) { return canvas.IsRootCanvas() || canvas.OverrideSorting(); }

// One object's UI components, found in a single pass over its components.
struct Parts {
  RectTransform* rect = nullptr;
  bool ownLayer = false;  // a nested canvas drawn by its own sorting order
  bool masks = false;
  bool ignoreParentGroups = false;
  float groupAlpha = 1.0f;
  bool groupsBlock = true;
};

Parts PartsOf(const std::vector<UiBehaviour*>& components) {
  Parts parts;
  for (UiBehaviour* c : components) {
    switch (c->UiKind()) {
      case UiBehaviour::Kind::RectTransform:
        // The first RectTransform wins; an object without one leaves this null, and
        // UiLayout::Child receives the null.
        if (parts.rect == nullptr) parts.rect = static_cast<RectTransform*>(c);
        break;
      case UiBehaviour::Kind::Canvas: {
        const auto* canvas = static_cast<const Canvas*>(c);
        // A disabled canvas does not count, so its objects stay in the parent's walk; Build passes
        // over it and would not list them.
        parts.ownLayer =
            parts.ownLayer || (canvas->IsEnabled() && canvas->OverrideSorting() && !canvas->IsRootCanvas());
        break;
      }
      case UiBehaviour::Kind::CanvasGroup: {
        const auto* group = static_cast<const CanvasGroup*>(c);
        if (!group->IsEnabled()) break;
        parts.ignoreParentGroups = parts.ignoreParentGroups || group->IgnoreParentGroups();
        // Several groups on one object multiply: 0.5 and 0.5 give 0.25.
        parts.groupAlpha *= group->Alpha();
        parts.groupsBlock = parts.groupsBlock && group->BlocksRaycasts();
        break;
      }
      case UiBehaviour::Kind::RectMask2D: parts.masks = parts.masks || c->IsEnabled(); break;
      case UiBehaviour::Kind::Graphic: break;
    }
  }
  return parts;
}

Inherited Apply(const Parts& parts, const UiRect& rect, Inherited state) {
  // The reset comes before the object's own groups are applied, so those still count: with 0.5
  // inherited and 0.8 of its own, the result is 0.8, not 0.4. The clip is kept, since ignoring
  // groups does not lift masks.
  if (parts.ignoreParentGroups) {
    state.alpha = 1.0f;
    state.raycastable = true;
  }
  state.alpha *= parts.groupAlpha;
  state.raycastable = state.raycastable && parts.groupsBlock;
  if (parts.masks) AddClip(state.clip, rect);
  return state;
}

void AddGraphics(GameObject& object, const std::vector<UiBehaviour*>& components, const UiRect& rect,
                 const Inherited& state, std::vector<UiElement>& out) {
  for (UiBehaviour* c : components) {
    // The kind check is what makes the static_cast below valid.
    if (c->UiKind() != UiBehaviour::Kind::Graphic || !c->IsEnabled()) continue;
    auto* graphic = static_cast<Graphic*>(c);
    out.push_back(UiElement{&object, graphic, rect, state.alpha, state.raycastable,
                            graphic->Maskable() ? state.clip : std::nullopt});
  }
}

void WalkChildren(GameObject& object, const UiRect& rect, const Inherited& state, std::vector<UiElement>& out) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject& child = object.Child(i);
    // Skipping a child here drops everything below it as well.
    if (!child.ActiveInHierarchy()) continue;
    const auto components = child.GetComponents<UiBehaviour>();
    const Parts parts = PartsOf(components);
    if (parts.ownLayer) continue;
    const UiRect childRect = UiLayout::Child(child, parts.rect, rect);
    // Applied before the child's graphics are added, so a mask or group also affects graphics on
    // its own object.
    const Inherited childState = Apply(parts, childRect, state);
    AddGraphics(child, components, childRect, childState, out);
    WalkChildren(child, childRect, childState, out);
  }
}

// The masks above a nested canvas that starts its own layer still clip it.
std::optional<Rect2D> ClipAbove(GameObject& object) {
  std::optional<Rect2D> clip;
  // Starts at the parent because WalkLayer adds the canvas object's own mask itself.
  for (GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
    const RectMask2D* mask = o->GetComponent<RectMask2D>();
    if (mask != nullptr && mask->IsEnabled()) AddClip(clip, UiLayout::Of(*o));
  }
  return clip;
}

void WalkLayer(Canvas& canvas, std::vector<UiElement>& out) {
  GameObject& object = canvas.GetGameObject();
  const bool root = canvas.IsRootCanvas();
  const UiRect rect = root ? UiLayout::CanvasRoot(canvas) : UiLayout::Of(object);
  // The groups of the canvas's own object and above, as one product.
  Inherited state{CanvasGroup::GroupAlpha(object), CanvasGroup::GroupsAllowRaycasts(object),
                  root ? std::nullopt : ClipAbove(object)};
  const auto components = object.GetComponents<UiBehaviour>();
  // Only the mask is taken from the parts. The state above already includes this object's groups,
  // and applying them again would turn an alpha of 0.5 into 0.25.
  if (PartsOf(components).masks) AddClip(state.clip, rect);
  AddGraphics(object, components, rect, state, out);
  WalkChildren(object, rect, state, out);
}

}  // namespace

// The clip is tested as well as the rectangle, so the part of a graphic hidden by a mask lets the
// pointer through to what lies beneath.
bool UiElement::Catches(const glm::vec2& screenPoint) const {
  return raycastable && graphic->RaycastTarget() && (!clip || clip->Contains(screenPoint)) &&
         rect.Contains(screenPoint);
}

void UiDrawList::Build(std::vector<UiElement>& out) {
  out.clear();
  std::vector<Layer> layers;
  for (Canvas* canvas : CanvasRegistry::Enabled())
    if (canvas->IsActiveAndEnabled() && StartsOwnLayer(*canvas))
      layers.push_back(Layer{canvas, canvas->EffectiveSortingOrder()});
  // The sort must be stable: canvases with equal orders keep their registry order and do not swap
  // places between builds.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
  for (const Layer& layer : layers) WalkLayer(*layer.canvas, out);
}

}  // namespace engine
