#pragma once
// engine/debug_console/DebugConsole.h — the in-game debug console's options registry.
//
// Options are listed by category (in the order each category first appeared), then by sort
// priority, then in registration order. Every value is read from its owner on each access, so the
// console never shows a stale copy. engine/debug_overlay draws the visible console over a window;
// without one the API below is the whole console (tests, headless runs). FrameTimeHistory and
// LogTail beside it are the run's records that the developers' pages show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug_console/DebugOption.h"

namespace engine {

class DebugConsole {
 public:
  static DebugConsole& Shared();

  // Replaces an option of the same category and name.
  void Add(DebugOption option);
  void Clear();

  std::vector<std::string> Categories() const;
  // The options of a category in display order.
  std::vector<const DebugOption*> Options(std::string_view category) const;
  const DebugOption* Find(std::string_view category, std::string_view name) const;

  // Each returns false (or nothing) when the option is missing, of another kind or read-only.
  bool Invoke(std::string_view category, std::string_view name) const;
  std::optional<std::string> Text(std::string_view category, std::string_view name) const;
  std::optional<int> Integer(std::string_view category, std::string_view name) const;
  bool SetInteger(std::string_view category, std::string_view name, int value) const;
  std::optional<bool> Toggle(std::string_view category, std::string_view name) const;
  bool SetToggle(std::string_view category, std::string_view name, bool value) const;

  bool IsVisible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }
  void ToggleVisible() { _visible = !_visible; }

 private:
  std::vector<DebugOption> _options;  // registration order
  bool _visible = false;
};

}  // namespace engine
