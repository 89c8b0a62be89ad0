/*
 * Records 2D shapes as one vertex array cut into batches, each a run of vertices with one texture
 * and one clip. Every shape ends in PushQuad(), where FrameList() drops an older frame's draws,
 * Reserve() picks or opens a batch, and six vertices are appended. Text takes the same path, one
 * quad per glyph. The list and the recording flag are shared by the whole process without a lock,
 * so drawing belongs on one thread.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/detail/Draw2DList.h"

namespace engine {
namespace detail {
namespace {
bool g_recording = false;
}  // namespace

Draw2DList& CurrentDraw2D() {
  static Draw2DList list;
  return list;
}

void SetDraw2DRecording(bool recording) {
  g_recording = recording;
  // Cleared when switching on as well as off, so nothing recorded earlier carries over.
  CurrentDraw2D().Clear();
}

}  // namespace detail

namespace {

using detail::Batch2D;
using detail::Draw2DList;
using detail::Vertex2D;

// The list for this frame: draws left from an earlier frame are dropped first.
Draw2DList& FrameList() {
  Draw2DList& list = detail::CurrentDraw2D();
  // With no Runtime there is no frame count to read, so the list's own number is used and nothing
  // is dropped.
  const long long frame = Runtime::Exists() ? Time::FrameCount() : list.frame;
  if (frame != list.frame) {
    list.Clear();
    list.frame = frame;
  }
  return list;
}

Rect2D Intersect(const Rect2D& a, const Rect2D& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that do not meet would get a negative size; 0 marks an empty clip instead, which
  // PushQuad() skips. For x spans 0 to 10 and 20 to 30, x1 - x0 is -10 and the width becomes 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Starts a new batch unless the last one shares texture and clip.
void Reserve(Draw2DList& list, const Texture* texture) {
  const bool clipped = !list.clips.empty();
  const Rect2D clip = clipped ? list.clips.back() : Rect2D{};
  if (!list.batches.empty()) {
    const Batch2D& last = list.batches.back();
    const bool sameClip =
        last.clipped == clipped && (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                                 last.clip.width == clip.width && last.clip.height == clip.height));
    if (last.texture == texture && sameClip) return;
  }
  // Only the last batch can grow, which keeps its vertices contiguous and the call order intact:
  // atlas, image, atlas gives three batches. The count starts at 0 and PushQuad() adds to it.
  list.batches.push_back(Batch2D{texture, clipped, clip, static_cast<unsigned>(list.vertices.size()), 0});
}

void PushQuad(const glm::vec2 (&p)[4], const Rect2D& uv, const glm::vec4& color, const Texture* texture) {
  Draw2DList& list = FrameList();
  // Tested before Reserve(), so a fully clipped quad opens no batch.
  if (!list.clips.empty() && (list.clips.back().width <= 0 || list.clips.back().height <= 0)) return;
  Reserve(list, texture);
  const glm::vec2 t[4] = {
      {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  // Two triangles that share the diagonal from p[0] to p[2].
  for (int i : {0, 1, 2, 0, 2, 3}) list.vertices.push_back(Vertex2D{p[i], t[i], color});
  list.batches.back().count += 6;
}

// Solid shapes use the atlas's white block, so they batch with text.
const Texture* AtlasTexture() { return FontAtlas::Instance().GetTexture().get(); }

}  // namespace

bool Draw2D::IsActive() { return detail::g_recording; }

void Draw2D::DrawRect(const Rect2D& rect, const glm::vec4& color) {
  if (!IsActive() || color.a <= 0) return;
  const glm::vec2 p[4] = {rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
  PushQuad(p, FontAtlas::Instance().WhiteUv(), color, AtlasTexture());
}

void Draw2D::DrawRect(const Rect2D& rect, const glm::vec4& color, const Texture* texture, const Rect2D& uv,
                      float rotationDegrees, glm::vec2 pivot) {
  if (!IsActive() || color.a <= 0) return;
  glm::vec2 p[4] = {rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
  if (rotationDegrees != 0) {
    // A 100 by 20 rect at the origin with pivot (0.5, 0.5) turns about (50, 10); at 90 degrees its
    // corner (0, 0) has offset (-50, -10) and lands on (60, -40).
    const glm::vec2 centre = rect.Min() + pivot * glm::vec2(rect.width, rect.height);
    const float a = glm::radians(rotationDegrees), c = std::cos(a), s = std::sin(a);
    for (glm::vec2& q : p) {
      const glm::vec2 d = q - centre;
      q = centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
  }
  // Without a texture the caller's uv is ignored, since it would address the whole atlas rather
  // than the white block.
  if (texture == nullptr) PushQuad(p, FontAtlas::Instance().WhiteUv(), color, AtlasTexture());
  else PushQuad(p, uv, color, texture);
}

void Draw2D::DrawQuad(const glm::vec2 (&corners)[4], const glm::vec4& color, const Texture* texture, const Rect2D& uv) {
  if (!IsActive() || color.a <= 0) return;
  if (texture == nullptr) PushQuad(corners, FontAtlas::Instance().WhiteUv(), color, AtlasTexture());
  else PushQuad(corners, uv, color, texture);
}

void Draw2D::DrawText(std::string_view utf8, const Rect2D& box, const TextStyle& style, const glm::mat3& transform) {
  if (!IsActive() || utf8.empty() || style.color.a <= 0) return;
  // Kept between calls so that its memory is reused.
  thread_local std::vector<TextLayout::Quad> quads;
  quads.clear();
  TextLayout::Layout(utf8, style, box, quads);
  const Texture* atlas = AtlasTexture();
  const bool identity = transform == glm::mat3(1.0f);
  for (const TextLayout::Quad& q : quads) {
    glm::vec2 p[4] = {
        q.rect.Min(), {q.rect.x + q.rect.width, q.rect.y}, q.rect.Max(), {q.rect.x, q.rect.y + q.rect.height}};
    // The third component of 1 lets the matrix's translation take effect.
    if (!identity)
      for (glm::vec2& c : p) c = glm::vec2(transform * glm::vec3(c, 1));
    PushQuad(p, q.uv, style.color, atlas);
  }
}

glm::vec2 Draw2D::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  return TextLayout::Measure(utf8, style, maxWidth);
}

void Draw2D::PushClip(const Rect2D& rect) {
  if (!IsActive()) return;
  Draw2DList& list = FrameList();
  // The top of the stack already holds the intersection of all enclosing clips, so one more
  // intersection is enough.
  list.clips.push_back(list.clips.empty() ? rect : Intersect(list.clips.back(), rect));
}

void Draw2D::PopClip() {
  if (!IsActive()) return;
  Draw2DList& list = FrameList();
  // A pop without a matching push is ignored.
  if (!list.clips.empty()) list.clips.pop_back();
}

}  // namespace engine
