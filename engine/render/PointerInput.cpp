#include "engine/render/PointerInput.h"

namespace engine {
namespace {
std::vector<PointerSample>& Queue() {
  static std::vector<PointerSample> queue;
  return queue;
}
}  // namespace

void PointerInput::Push(const PointerSample& sample) { Queue().push_back(sample); }

std::vector<PointerSample> PointerInput::Drain() {
  std::vector<PointerSample> out;
  out.swap(Queue());
  return out;
}

const std::vector<PointerSample>& PointerInput::Pending() { return Queue(); }

void PointerInput::Clear() { Queue().clear(); }

}  // namespace engine
