#pragma once
// engine/tween/LoopType.h — what a tween does when one loop ends and another begins.
#include <cstdint>

namespace engine {

enum class LoopType : std::uint8_t {
  Restart,      // jump back to the start value
  Yoyo,         // play backwards, then forwards again (the ease is mirrored in time)
  Incremental,  // continue from the end value: each loop adds the change once more
};

}  // namespace engine
