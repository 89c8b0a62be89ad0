#pragma once
// engine/render/detail/Draw2DList.h — the 2D draws recorded in one frame, batched, ready for GL.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect2D.h"

namespace engine {
class Texture;
}

namespace engine::detail {

struct Vertex2D {
  glm::vec2 position;  // screen pixels, origin bottom-left
  glm::vec2 uv;
  glm::vec4 color;
};

struct Batch2D {
  const Texture* texture = nullptr;
  bool clipped = false;
  Rect2D clip;
  unsigned first = 0;  // vertices, three per triangle
  unsigned count = 0;
};

struct Draw2DList {
  std::vector<Vertex2D> vertices;
  std::vector<Batch2D> batches;
  std::vector<Rect2D> clips;  // the clip stack while recording
  long long frame = -1;       // Time::FrameCount() the draws belong to

  void Clear() {
    vertices.clear();
    batches.clear();
    clips.clear();
  }
};

// The list the Draw2D calls record into.
Draw2DList& CurrentDraw2D();
// Recording is on while a GL presenter exists (or a benchmark asks for it).
void SetDraw2DRecording(bool recording);

}  // namespace engine::detail
