/*
 * Keeps pending samples and an optional filter in function-local statics, created on first use.
 * Pushes append in arrival order, and a drain takes the whole queue by swap.
 */
#include "engine/render/PointerInput.h"

namespace engine {
namespace {
std::vector<PointerSample>& Queue() {
  static std::vector<PointerSample> queue;
  return queue;
}
PointerInput::DrainFilter& Filter() {
  static PointerInput::DrainFilter filter;
  return filter;
}
}  // namespace

void PointerInput::SetDrainFilter(DrainFilter filter) { Filter() = std::move(filter); }

void PointerInput::Push(const PointerSample& sample) { Queue().push_back(sample); }

std::vector<PointerSample> PointerInput::Drain() {
  std::vector<PointerSample> out;
  out.swap(Queue());
  // The filter also runs on an empty batch.
  if (Filter()) return Filter()(std::move(out));
  return out;
}

const std::vector<PointerSample>& PointerInput::Pending() { return Queue(); }

void PointerInput::Clear() { Queue().clear(); }

}  // namespace engine
