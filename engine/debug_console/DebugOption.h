#pragma once
// engine/debug_console/DebugOption.h — one entry of the debug console: a value, a field or a button.
#include <climits>
#include <functional>
#include <string>

namespace engine {

enum class DebugOptionKind { Text, Integer, Toggle, Button };

struct DebugOption {
  std::string category;
  std::string name;
  int sort = INT_MAX;  // lower first within the category; unsorted entries keep their order at the end
  DebugOptionKind kind = DebugOptionKind::Button;
  std::function<std::string()> readText;    // Text
  std::function<int()> readInteger;         // Integer
  std::function<void(int)> writeInteger;    // Integer; empty: read-only
  std::function<bool()> readToggle;         // Toggle
  std::function<void(bool)> writeToggle;    // Toggle
  std::function<void()> invoke;             // Button

  bool IsReadOnly() const;
};

}  // namespace engine
