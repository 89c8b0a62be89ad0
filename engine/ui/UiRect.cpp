#include "engine/ui/UiRect.h"

namespace engine {
namespace {

glm::vec2 ToScreen(const glm::mat4& m, float x, float y) {
  return glm::vec2(m[0]) * x + glm::vec2(m[1]) * y + glm::vec2(m[3]);
}

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::array<glm::vec2, 4> UiRect::ScreenCorners() const {
  const glm::vec2 lo = LocalMin();
  const glm::vec2 hi = LocalMax();
  return {ToScreen(toScreen, lo.x, lo.y), ToScreen(toScreen, hi.x, lo.y), ToScreen(toScreen, hi.x, hi.y),
          ToScreen(toScreen, lo.x, hi.y)};
}

bool UiRect::Contains(const glm::vec2& p) const {
  // Side tests against the quad's edges: works for rotation and for a mirroring (negative) scale,
  // where the winding flips, and needs no matrix inverse.
  const auto c = ScreenCorners();
  bool anyPositive = false;
  bool anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const float side = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
    anyPositive = anyPositive || side > 0;
    anyNegative = anyNegative || side < 0;
  }
  // A zero-sized quad has every side 0: nothing is inside it.
  return (anyPositive != anyNegative);
}

}  // namespace engine
