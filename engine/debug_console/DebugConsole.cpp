/*
 * Keeps the console's options in one vector in registration order and answers lookups by scanning
 * it. Reads and writes take the same steps: find the option by category and name, check its kind,
 * then call the function its owner supplied, so no value is stored here. The pointers handed out
 * by Options and Find point into that vector; a later Add or Clear can leave them dangling, so
 * they are for immediate use.
 */
#include "engine/debug_console/DebugConsole.h"

#include <algorithm>

namespace engine {

bool DebugOption::IsReadOnly() const {
  switch (kind) {
    // A number or switch is writable exactly when its owner supplied a write function.
    case DebugOptionKind::Integer: return !writeInteger;
    case DebugOptionKind::Toggle: return !writeToggle;
    case DebugOptionKind::Text:
    case DebugOptionKind::Graph: return true;
    case DebugOptionKind::Button: return false;
  }
  // Reached only if kind holds a value outside the enum.
  return true;
}

DebugConsole& DebugConsole::Shared() {
  static DebugConsole console;
  return console;
}

void DebugConsole::Add(DebugOption option) {
  auto same = std::find_if(_options.begin(), _options.end(), [&](const DebugOption& o) {
    return o.category == option.category && o.name == option.name;
  });
  // Replacing in place keeps the option's position, so registering it again does not move it
  // behind others of equal sort.
  if (same != _options.end()) {
    *same = std::move(option);
  } else {
    _options.push_back(std::move(option));
  }
}

void DebugConsole::Clear() { _options.clear(); }

std::vector<std::string> DebugConsole::Categories() const {
  std::vector<std::string> categories;
  for (const auto& option : _options) {
    if (std::find(categories.begin(), categories.end(), option.category) == categories.end()) {
      categories.push_back(option.category);
    }
  }
  return categories;
}

std::vector<const DebugOption*> DebugConsole::Options(std::string_view category) const {
  std::vector<const DebugOption*> options;
  for (const auto& option : _options) {
    if (option.category == category) options.push_back(&option);
  }
  // Stable, so equal priorities keep registration order: sorts 5, INT_MAX, 1, 5 come out as 1, the
  // first 5, the second 5, INT_MAX.
  std::stable_sort(options.begin(), options.end(),
                   [](const DebugOption* a, const DebugOption* b) { return a->sort < b->sort; });
  return options;
}

const DebugOption* DebugConsole::Find(std::string_view category, std::string_view name) const {
  for (const auto& option : _options) {
    if (option.category == category && option.name == name) return &option;
  }
  return nullptr;
}

namespace {
// Turns a wrong kind into null, so callers treat it like a missing option.
const DebugOption* OfKind(const DebugOption* option, DebugOptionKind kind) {
  return option != nullptr && option->kind == kind ? option : nullptr;
}
}  // namespace

bool DebugConsole::Invoke(std::string_view category, std::string_view name) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Button);
  if (option == nullptr || !option->invoke) return false;
  option->invoke();
  return true;
}

std::optional<std::string> DebugConsole::Text(std::string_view category, std::string_view name) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Text);
  // An empty string from the owner is still a value; nullopt means there was nothing to ask.
  if (option == nullptr || !option->readText) return std::nullopt;
  return option->readText();
}

std::optional<int> DebugConsole::Integer(std::string_view category, std::string_view name) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Integer);
  if (option == nullptr || !option->readInteger) return std::nullopt;
  return option->readInteger();
}

bool DebugConsole::SetInteger(std::string_view category, std::string_view name, int value) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Integer);
  if (option == nullptr || !option->writeInteger) return false;
  // The value goes to the owner unclamped; any range limit belongs in its function.
  option->writeInteger(value);
  return true;
}

std::optional<bool> DebugConsole::Toggle(std::string_view category, std::string_view name) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Toggle);
  if (option == nullptr || !option->readToggle) return std::nullopt;
  return option->readToggle();
}

bool DebugConsole::SetToggle(std::string_view category, std::string_view name, bool value) const {
  const auto* option = OfKind(Find(category, name), DebugOptionKind::Toggle);
  if (option == nullptr || !option->writeToggle) return false;
  option->writeToggle(value);
  return true;
}

}  // namespace engine
