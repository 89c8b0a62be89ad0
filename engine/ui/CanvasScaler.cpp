/*
 * Computes a canvas's pixels per layout unit from the screen size, and reads the scaler's settings
 * from JSON. The mode picks either a fixed factor or one fitted to the reference resolution.
 * Reading rejects bad settings by field name, while the computation still guards against bad
 * sizes, since the fields are public and can be set from code.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"

namespace engine {
namespace {
constexpr float kSmallestFactor = 1e-4f;  // a zero-sized window must not divide layouts by zero
}

float CanvasScaler::ScaleFactorFor(const glm::vec2& screenSize) const {
  if (mode == Mode::ConstantPixelSize) return std::max(scaleFactor, kSmallestFactor);
  // A minimized window may have no size; returning early keeps zero out of the divisions and
  // logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
  // For a 1080 by 1920 reference on a 1920 by 1080 screen, the ratios are 1.78 and 0.5625, so
  // 0.5625 is used.
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::max(std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y),
                    kSmallestFactor);
  // With that reference and a 2160 by 1920 screen, the logs are 1 and 0; match 0.5 blends them to
  // 0.5, a factor of about 1.41.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // ReadFrom accepts any number here, and one outside 0 to 1 would push the blend past both fits.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kSmallestFactor);
}

// Read by hand rather than as a nested FieldReader struct: that path does not compile with
// clang 14 for types without a value_type.
void CanvasScaler::ReadFrom(const nlohmann::json& object, FieldReader& owner, const std::string& name) {
  const auto fail = [&](const std::string& field, const std::string& message) {
    owner.Fail(name + "/" + field, message);
  };
  if (!object.is_object()) owner.Fail(name, "expected an object");
  // Only the keys present are assigned, so the others keep their current values.
  for (const auto& [key, value] : object.items()) {
    if (key == "mode") {
      if (value == "ConstantPixelSize") {
        mode = Mode::ConstantPixelSize;
      } else if (value == "ScaleWithScreenSize") {
        mode = Mode::ScaleWithScreenSize;
      } else {
        fail(key, "expected \"ConstantPixelSize\" or \"ScaleWithScreenSize\"");
      }
    } else if (key == "screenMatchMode") {
      if (value == "MatchWidthOrHeight") {
        screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
      } else if (value == "Expand") {
        screenMatchMode = ScreenMatchMode::Expand;
      } else {
        fail(key, "expected \"MatchWidthOrHeight\" or \"Expand\"");
      }
    } else if (key == "scaleFactor" || key == "matchWidthOrHeight") {
      if (!value.is_number()) fail(key, "expected a number");
      (key == "scaleFactor" ? scaleFactor : matchWidthOrHeight) = value.get<float>();
    } else if (key == "referenceResolution") {
      if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fail(key, "expected [width, height]");
      referenceResolution = {value[0].get<float>(), value[1].get<float>()};
    } else {
      fail(key, "unknown field");
    }
  }
  // Checked after the loop whatever the mode, so a bad scaleFactor is reported even when the
  // canvas scales with the screen.
  if (scaleFactor <= 0) fail("scaleFactor", "must be greater than 0");
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    fail("referenceResolution", "both sides must be greater than 0");
}

}  // namespace engine
