#include "engine/ui/UiFrameHooks.h"

#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Its existence in a Runtime's services means the hooks are on that Runtime's frame loop; the
// hooks and this marker both go with the Runtime.
struct InstalledHooks {
  explicit InstalledHooks(Runtime& runtime) {
    runtime.AddFrameHook(FramePhase::EarlyUpdate, [] { EventSystem::ProcessPointerInput(); });
    runtime.AddFrameHook(FramePhase::Render, [] { UiFrameHooks::DrawAll(); });
  }
};

}  // namespace

void UiFrameHooks::EnsureInstalled(Runtime& runtime) { runtime.Service<InstalledHooks>(); }

void UiFrameHooks::DrawAll() {
  static std::vector<UiElement> elements;  // kept to reuse its capacity from frame to frame
  UiDrawList::Build(elements);
  // Neighbours under the same mask share one clip, so Draw2D can keep batching them.
  std::optional<Rect2D> pushed;
  for (const UiElement& e : elements) {
    const bool same = pushed.has_value() == e.clip.has_value() &&
                      (!pushed || (pushed->x == e.clip->x && pushed->y == e.clip->y && pushed->width == e.clip->width &&
                                   pushed->height == e.clip->height));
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
