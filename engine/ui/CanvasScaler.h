#pragma once
// engine/ui/CanvasScaler.h — how a canvas turns screen pixels into layout units: plain data.
//
// ScaleWithScreenSize lets a layout be authored once at a reference resolution and fit any phone:
// the factor blends, in log space, between fitting the width (match 0) and fitting the height
// (match 1), as phone engines' canvas scalers do. Log space makes "twice as wide, half as high"
// at match 0.5 come out as 1 instead of favouring the larger side. The Expand screen match mode
// instead fits the whole reference screen inside the window (the smaller of the two factors), so
// a layout authored for portrait still fits, uncovered, in a landscape window.
//
// JSON (the "scaler" object of a Canvas):
//   { "mode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5 }
//   { "mode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920], "screenMatchMode": "Expand" }
//   { "mode": "ConstantPixelSize", "scaleFactor": 2 }
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class FieldReader;

struct CanvasScaler {
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  Mode mode = Mode::ConstantPixelSize;
  float scaleFactor = 1.0f;                         // ConstantPixelSize: layout units to pixels
  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // ScaleWithScreenSize: the authored screen
  float matchWidthOrHeight = 0.0f;                  // 0 fits the width, 1 the height
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  // Pixels per layout unit on a screen of this size; never zero or negative.
  float ScaleFactorFor(const glm::vec2& screenSize) const;
  // Reads the JSON object that the owner's field `name` holds; a malformed value fails through
  // the owner's reader, naming "name/field".
  void ReadFrom(const nlohmann::json& object, FieldReader& owner, const std::string& name);
};

}  // namespace engine
