/*
 * Turns Unix times into UTC dates; the argument's type alone picks the unit, 32-bit for seconds
 * and 64-bit for milliseconds.
 */
#include "foundation/utils/DateTimeExtensions.h"

namespace TarvoUtils::DateTimeExtensions {

DateTime FromUnixTimestamp(std::int32_t timestamp) {
  if (timestamp <= 0) return DateTime::MinValue();
  // TicksPerSecond is 64-bit, so the product is too and cannot overflow for a 32-bit timestamp.
  return DateTime(DateTime::UnixEpochTicks + timestamp * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

DateTime FromUnixTimestamp(std::int64_t timestamp) {
  if (timestamp <= 0) return DateTime::MinValue();
  // Beyond year 9999 the constructor clamps; guard the multiplication against overflow first.
  constexpr std::int64_t maxMs = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
  if (timestamp > maxMs) return DateTime::MaxValue();
  return DateTime(DateTime::UnixEpochTicks + timestamp * DateTime::TicksPerMillisecond, DateTimeKind::Utc);
}

}  // namespace TarvoUtils::DateTimeExtensions
