#pragma once
#include <cstdint>

#include "foundation/utils/DateTime.h"

namespace TarvoUtils::DateTimeExtensions {

// Seconds since 1970-01-01 UTC; 0 or less gives DateTime::MinValue().
DateTime FromUnixTimestamp(std::int32_t timestamp);
// Milliseconds since 1970-01-01 UTC (the backend's server time); 0 or less gives MinValue().
DateTime FromUnixTimestamp(std::int64_t timestamp);

}  // namespace TarvoUtils::DateTimeExtensions
