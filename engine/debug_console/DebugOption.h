#pragma once
// engine/debug_console/DebugOption.h — one entry of the debug console: a value, a field, a switch,
// a button or a graph.
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class DebugOptionKind { Text, Integer, Toggle, Button, Graph };

// Where the visible console puts a category: among the options, or on a tab of its own (the
// developers' pages: frame times, the log, ...).
enum class DebugPlacement { Options, OwnTab };

struct DebugOption {
  std::string category;
  std::string name;
  int sort = INT_MAX;  // lower first within the category; unsorted entries keep their order at the end
  DebugPlacement placement = DebugPlacement::Options;
  DebugOptionKind kind = DebugOptionKind::Button;
  std::function<std::string()> readText;            // Text
  std::function<int()> readInteger;                 // Integer
  std::function<void(int)> writeInteger;            // Integer; empty: read-only
  std::function<bool()> readToggle;                 // Toggle
  std::function<void(bool)> writeToggle;            // Toggle
  std::function<void()> invoke;                     // Button
  std::function<std::vector<float>()> readSamples;  // Graph, oldest first

  bool IsReadOnly() const;
};

}  // namespace engine
