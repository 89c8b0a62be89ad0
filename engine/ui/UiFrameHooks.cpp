#include "engine/ui/UiFrameHooks.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Expires when the runtime that holds the hooks is destroyed (the hooks own the token), so a
// new runtime, even at the same address, is recognised as one without hooks.
std::weak_ptr<void>& InstalledToken() {
  static std::weak_ptr<void> token;
  return token;
}

}  // namespace

void UiFrameHooks::EnsureInstalled(Runtime& runtime) {
  if (!InstalledToken().expired()) return;
  auto token = std::make_shared<int>(0);
  InstalledToken() = token;
  EventSystem::Reset();
  runtime.AddFrameHook(FramePhase::EarlyUpdate, [token] { EventSystem::ProcessPointerInput(); });
  runtime.AddFrameHook(FramePhase::Render, [token] { DrawAll(); });
}

void UiFrameHooks::DrawAll() {
  static std::vector<UiElement> elements;  // kept to reuse its capacity from frame to frame
  UiDrawList::Build(elements);
  // Neighbours under the same mask share one clip, so Draw2D can keep batching them.
  std::optional<Rect2D> pushed;
  for (const UiElement& e : elements) {
    const bool same = pushed.has_value() == e.clip.has_value() &&
                      (!pushed || (pushed->x == e.clip->x && pushed->y == e.clip->y &&
                                   pushed->width == e.clip->width && pushed->height == e.clip->height));
    if (!same) {
      if (pushed) Draw2D::PopClip();
      pushed = e.clip;
      if (pushed) Draw2D::PushClip(*pushed);
    }
    e.graphic->Draw(e.rect, e.alpha);
  }
  if (pushed) Draw2D::PopClip();
  elements.clear();
}

}  // namespace engine
