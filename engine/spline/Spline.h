#pragma once
// engine/spline/Spline.h — a smooth curve through authored control points, measured by length.
//
// Plain data, no scene: SplinePath (a component) holds one in its object's local space.
//
// Kinds:
//   CatmullRom  passes through every point. Centripetal parametrisation (alpha 0.5), so unevenly
//               spaced points never make loops or cusps; the ends are extended by mirroring.
//   Bezier      a chain of cubic Bezier segments: p0, c, c, p1, c, c, p2, ... (3n + 1 points);
//               passes through every third point, the two between are its handles.
//
// Design decisions
//   - Positions are looked up by distance along the curve, not by the curve parameter: the curve is
//     sampled into a table of cumulative chord lengths once, and a distance is found in it by
//     binary search. So a follower's speed is in path units per second however the points are
//     spaced, at a cost of 64 samples per segment (error well below 0.1 % on authored paths).
//   - Tangents are taken from the curve's derivative, falling back to the chord of the nearest
//     samples where the derivative vanishes (two equal points).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class SplineKind : std::uint8_t { CatmullRom, Bezier };

struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit length, direction of travel
};

class Spline {
 public:
  static constexpr int SamplesPerSegment = 64;

  Spline() = default;
  // Why the points cannot make a curve of that kind, or nothing when they can.
  static std::optional<std::string> Check(SplineKind kind, const std::vector<glm::vec3>& points);
  // Programming error (std::invalid_argument) for points that Check() refuses.
  Spline(SplineKind kind, std::vector<glm::vec3> points);

  SplineKind Kind() const { return _kind; }
  const std::vector<glm::vec3>& Points() const { return _points; }
  bool IsEmpty() const { return _points.empty(); }
  float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }

  // Distance is clamped to [0, Length()].
  SplineSample SampleAt(float distance) const;
  SplineSample SampleAtRelative(float relative) const { return SampleAt(relative * Length()); }

 private:
  struct Place {
    int segment;
    float t;  // 0..1 within the segment
  };
  Place Locate(float distance) const;
  int SegmentCount() const;
  glm::vec3 Evaluate(int segment, float t) const;
  glm::vec3 Derivative(int segment, float t) const;
  void BuildTable();

  SplineKind _kind = SplineKind::CatmullRom;
  std::vector<glm::vec3> _points;
  std::vector<float> _lengths;  // cumulative length at each table sample
};

std::optional<SplineKind> SplineKindFromName(std::string_view name);

}  // namespace engine
