/*
 * Turns control points into a curve that can be sampled by distance. The constructor validates the
 * points, then BuildTable walks the curve through Evaluate and stores cumulative lengths. SampleAt
 * has Locate turn a distance into a segment and a local parameter, and feeds these to Evaluate and
 * Derivative. The table is built once from the points, so the two have to change together.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// Centripetal Catmull-Rom (Barry and Goldman's pyramidal form) on one segment p1..p2.
struct CatmullRomSegment {
  glm::vec3 p0, p1, p2, p3;
  float t0 = 0, t1 = 0, t2 = 0, t3 = 0;

  CatmullRomSegment(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) : p0(a), p1(b), p2(c), p3(d) {
    // A knot interval is the square root of the distance: points 4 apart get 2, points 1 apart get
    // 1. The floor keeps the divisors in At above zero when neighbours coincide.
    auto knot = [](glm::vec3 from, glm::vec3 to) { return std::max(std::sqrt(glm::length(to - from)), 1e-4f); };
    t1 = knot(p0, p1);
    t2 = t1 + knot(p1, p2);
    t3 = t2 + knot(p2, p3);
  }
  // Maps u from 0..1 onto t1..t2, then blends linearly three times. At u = 0 the a1, a2 and b1
  // blends all give p1, so the curve starts exactly on the point.
  glm::vec3 At(float u) const {
    const float t = t1 + (t2 - t1) * u;
    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
  }
};

// Reads four consecutive points starting at p, so the caller must point at the first end of a
// segment.
glm::vec3 BezierAt(const glm::vec3* p, float t) {
  const float u = 1 - t;
  return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

glm::vec3 BezierDerivative(const glm::vec3* p, float t) {
  const float u = 1 - t;
  return 3 * u * u * (p[1] - p[0]) + 6 * u * t * (p[2] - p[1]) + 3 * t * t * (p[3] - p[2]);
}

}  // namespace

std::optional<SplineKind> SplineKindFromName(std::string_view name) {
  if (name == "CatmullRom") return SplineKind::CatmullRom;
  if (name == "Bezier") return SplineKind::Bezier;
  return std::nullopt;
}

// The size test comes first because the Bezier test subtracts 1 from an unsigned size. With 7
// points 6 % 3 is 0 and passes; with 5 points 4 % 3 is 1 and is refused.
std::optional<std::string> Spline::Check(SplineKind kind, const std::vector<glm::vec3>& points) {
  if (points.size() < 2) return fmt::format("a path needs at least two points, this one has {}", points.size());
  for (const glm::vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return std::string("a point is not a finite number");
  if (kind == SplineKind::Bezier && (points.size() - 1) % 3 != 0)
    return fmt::format("a Bezier path needs 3n + 1 points (end, handle, handle, end, ...), this one has {}",
                       points.size());
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  if (total <= 1e-4f) return std::string("all points of the path lie on one spot");
  return std::nullopt;
}

Spline::Spline(SplineKind kind, std::vector<glm::vec3> points) : _kind(kind), _points(std::move(points)) {
  if (auto problem = Check(_kind, _points)) throw std::invalid_argument(*problem);
  BuildTable();
}

// Seven points make 2 Bezier segments, because neighbours share an end point, but 6 Catmull-Rom
// segments.
int Spline::SegmentCount() const {
  const int n = static_cast<int>(_points.size());
  return _kind == SplineKind::Bezier ? (n - 1) / 3 : n - 1;
}

glm::vec3 Spline::Evaluate(int segment, float t) const {
  if (_kind == SplineKind::Bezier) return BezierAt(&_points[static_cast<std::size_t>(segment) * 3], t);
  const int n = static_cast<int>(_points.size());
  auto at = [&](int i) { return _points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
  const glm::vec3 p1 = at(segment), p2 = at(segment + 1);
  // Mirrored end points give the first and last segment a tangent along their own chord.
  const glm::vec3 p0 = segment == 0 ? 2.0f * p1 - p2 : at(segment - 1);
  const glm::vec3 p3 = segment + 2 >= n ? 2.0f * p2 - p1 : at(segment + 2);
  // Coincident points collapse the segment to one spot; its derivative is then zero, which
  // SampleAt handles.
  if (glm::length(p2 - p1) < 1e-6f) return p1;
  return CatmullRomSegment(p0, p1, p2, p3).At(t);
}

glm::vec3 Spline::Derivative(int segment, float t) const {
  if (_kind == SplineKind::Bezier) return BezierDerivative(&_points[static_cast<std::size_t>(segment) * 3], t);
  // A difference quotient over the neighbourhood of t. At t = 0 or 1 one side is cut off, so it
  // divides by the actual width b - a.
  constexpr float h = 1e-3f;
  const float a = std::max(0.0f, t - h), b = std::min(1.0f, t + h);
  return (Evaluate(segment, b) - Evaluate(segment, a)) / (b - a);
}

void Spline::BuildTable() {
  const int samples = SegmentCount() * SamplesPerSegment;
  _lengths.assign(static_cast<std::size_t>(samples) + 1, 0.0f);
  glm::vec3 previous = Evaluate(0, 0);
  for (int i = 1; i <= samples; ++i) {
    // Using i - 1 leaves a boundary sample with the segment it ends: i = 64 is segment 0 at t = 1,
    // and i = 65 is segment 1 at t = 1/64.
    const int segment = std::min((i - 1) / SamplesPerSegment, SegmentCount() - 1);
    const float t = static_cast<float>(i - segment * SamplesPerSegment) / SamplesPerSegment;
    const glm::vec3 current = Evaluate(segment, t);
    _lengths[static_cast<std::size_t>(i)] = _lengths[static_cast<std::size_t>(i) - 1] + glm::length(current - previous);
    previous = current;
  }
}

// Inverts the length table, which must not be empty. A distance halfway between entries 32 and 33
// gives i = 33, within = 0.5 and globalT = 32.5 / 64, about 0.508 in segment 0. At full length
// globalT equals the segment count, so the segment is capped and t becomes 1.
Spline::Place Spline::Locate(float distance) const {
  const float d = std::clamp(std::isfinite(distance) ? distance : 0.0f, 0.0f, Length());
  // The first table entry at or beyond d; the place lies between it and the one before.
  const auto it = std::lower_bound(_lengths.begin() + 1, _lengths.end(), d);
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(it - _lengths.begin()), _lengths.size() - 1);
  const float start = _lengths[i - 1], end = _lengths[i];
  const float within = end > start ? (d - start) / (end - start) : 0.0f;
  const float globalT = (static_cast<float>(i - 1) + within) / SamplesPerSegment;
  const int segment = std::min(static_cast<int>(globalT), SegmentCount() - 1);
  return Place{segment, globalT - static_cast<float>(segment)};
}

SplineSample Spline::SampleAt(float distance) const {
  if (_points.empty()) return {};
  const Place place = Locate(distance);
  SplineSample sample;
  sample.position = Evaluate(place.segment, place.t);
  glm::vec3 tangent = Derivative(place.segment, place.t);
  // Uses the chord across 0.02 units around the place instead; Locate clamps it at the ends. If
  // that is too short as well, the sample keeps its default +Z tangent.
  if (glm::length(tangent) < 1e-6f) {
    const Place before = Locate(distance - 0.01f), after = Locate(distance + 0.01f);
    tangent = Evaluate(after.segment, after.t) - Evaluate(before.segment, before.t);
  }
  if (glm::length(tangent) > 1e-6f) sample.tangent = glm::normalize(tangent);
  return sample;
}

}  // namespace engine
