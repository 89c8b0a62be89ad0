/*
 * Holds one shared list of canvas pointers, which it does not own.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Canvas*>& List() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

void CanvasRegistry::Add(Canvas& canvas) {
  auto& list = List();
  // Adding a listed canvas again keeps its place, and no canvas appears twice.
  if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(List(), &canvas); }

const std::vector<Canvas*>& CanvasRegistry::Enabled() { return List(); }

}  // namespace engine
