#pragma once
// engine/debug_overlay/DebugOptionWidget.h — the ImGui widget of one console option: the name on
// the left, the value, field, switch, button or graph on the right. Values are read anew each
// frame; a number field writes once its edit is confirmed (Enter, or the step buttons), so typing
// "12" never sets 1 on the way.
namespace engine {

struct DebugOption;

void DrawDebugOption(const DebugOption& option);

}  // namespace engine
