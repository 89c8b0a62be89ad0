#pragma once
// engine/ui/UiFrameHooks.h — puts the UI on a runtime's frame loop (internal to engine_ui).
//
// Two hooks: pointer routing in EarlyUpdate and drawing in Render. They are added once per
// runtime, by the first canvas that is enabled or the first input query, and live as long as
// the runtime does; a later runtime gets its own.
namespace engine {

class Runtime;

class UiFrameHooks {
 public:
  static void EnsureInstalled(Runtime& runtime);
  // The draw pass of one frame: every canvas, in drawing order, through Draw2D.
  static void DrawAll();
};

}  // namespace engine
