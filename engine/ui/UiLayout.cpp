/*
 * Derives a UI rectangle from its parent's: size and pivot in local units plus a matrix to screen
 * pixels. Of() climbs to the outermost enabled canvas, starts from its rectangle or from the bare
 * screen, then applies Child() downwards, because each step reads the parent's finished size and
 * matrix. Even a query writes Transforms on the way.
 */
#include "engine/ui/UiLayout.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

UiRect ScreenAt(float scaleFactor) {
  const glm::vec2 screen = ScreenSize();
  UiRect rect;
  rect.size = screen / scaleFactor;
  rect.pivot = glm::vec2(0.5f);
  // Scale acts first, then the move to the screen centre. On 1080x1920 at factor 2 the size is
  // 540x960, and local corner (-270, -480) lands on pixel (0, 0).
  rect.toScreen = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)), glm::vec3(scaleFactor));
  return rect;
}

}  // namespace

UiRect UiLayout::BareScreen() { return ScreenAt(1.0f); }

UiRect UiLayout::CanvasRoot(Canvas& canvas) {
  const float factor = canvas.Scaler().ScaleFactorFor(ScreenSize());
  UiRect rect = ScreenAt(factor);
  // The canvas's Transform is driven to the same pose, so world positions of UI objects are
  // screen pixels for code that only knows Transforms.
  Transform& transform = canvas.GetTransform();
  transform.SetPosition(glm::vec3(rect.toScreen[3]));
  transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const Transform* parent = transform.Parent();
  const glm::vec3 parentScale = parent == nullptr ? glm::vec3(1.0f) : parent->LossyScale();
  // Cancels the parent's scale: factor 3 under -2 gives -1.5, so the world scale is 3. The floor
  // avoids dividing by zero.
  transform.SetLocalScale(glm::vec3(factor) / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                          glm::sign(parentScale));
  return rect;
}

UiRect UiLayout::Child(GameObject& child, RectTransform* rect, const UiRect& parent) {
  UiRect out;
  out.size = parent.size;
  out.pivot = parent.pivot;
  if (rect != nullptr) {
    const glm::vec2 span = rect->_anchorMax - rect->_anchorMin;
    // Parent width 100, pivot 0.5, anchors 0.25 to 0.75 and own pivot 0.5 give -50 + 0.5 * 100 =
    // 0.
    const glm::vec2 reference = parent.LocalMin() + (rect->_anchorMin + span * rect->_pivot) * parent.size;
    rect->PlaceInParent(reference);
    out.size = span * parent.size + rect->_sizeDelta;
    out.pivot = rect->_pivot;
  }
  out.toScreen = parent.toScreen * child.GetTransform().LocalMatrix();
  return out;
}

UiRect UiLayout::Of(GameObject& object) {
  std::vector<GameObject*> chain;  // object first, its outermost ancestor last
  std::size_t rootCanvas = 0;
  bool hasCanvas = false;
  for (GameObject* o = &object; o != nullptr; o = o->Parent()) {
    chain.push_back(o);
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled()) {
      // Overwritten on the way up, so the outermost enabled canvas wins.
      rootCanvas = chain.size() - 1;
      hasCanvas = true;
    }
  }
  std::size_t next = chain.size();
  UiRect rect = BareScreen();
  if (hasCanvas) {
    rect = CanvasRoot(*chain[rootCanvas]->GetComponent<Canvas>());
    next = rootCanvas;
  }
  while (next-- > 0) rect = Child(*chain[next], chain[next]->GetComponent<RectTransform>(), rect);
  return rect;
}

}  // namespace engine
