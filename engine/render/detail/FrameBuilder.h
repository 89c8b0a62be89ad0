#pragma once
// engine/render/detail/FrameBuilder.h — turns the enabled cameras, lights and drawables into a
// FramePacket: culls against each camera's view, sorts and batches.
#include <vector>

#include "engine/render/detail/FramePacket.h"

namespace engine::detail {

class FrameBuilder {
 public:
  // Rebuilds packet from the scene as it is now; reuses packet's storage.
  void Build(FramePacket& packet);

 private:
  class Collector;
  std::vector<DrawItem> _opaque;
  std::vector<std::pair<float, DrawItem>> _transparent;
};

}  // namespace engine::detail
