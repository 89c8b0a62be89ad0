#pragma once
// backend/reporting/models/JsonFields.h — lenient field reads for the stored session records.
//
// The records come back from the settings store, which other builds or a damaged file may have
// written: a field that is missing or of the wrong type reads as the default instead of failing
// the whole record, and integers beyond the 32-bit range are clamped rather than wrapped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "backend/core/TavGmJson.h"

namespace TarvoGM::Models::UpdateSession::JsonFields {

inline const JsonValue* Find(const JsonValue& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

inline std::string TextOr(const JsonValue& object, std::string_view name, std::string fallback = {}) {
  const JsonValue* value = Find(object, name);
  return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

inline std::int32_t ClampToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < low ? low : value > high ? high : std::trunc(value));
}

inline std::int32_t Int32Or(const JsonValue& object, std::string_view name, std::int32_t fallback = 0) {
  const JsonValue* value = Find(object, name);
  if (value == nullptr) return fallback;
  if (value->is_number_integer()) {
    const std::int64_t wide = value->is_number_unsigned()
                                  ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                        value->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                  : value->get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (wide > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(wide);
  }
  if (value->is_number_float()) return ClampToInt32(value->get<double>());
  return fallback;
}

inline double DoubleOr(const JsonValue& object, std::string_view name, double fallback = 0.0) {
  const JsonValue* value = Find(object, name);
  return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

}  // namespace TarvoGM::Models::UpdateSession::JsonFields
