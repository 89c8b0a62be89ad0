#pragma once
#include <cstdint>

namespace TarvoLog {

// Numeric order is severity order; a logger writes a level when its threshold is at or below it.
// Exception and Special exist only as thresholds: Exception or Error keeps errors only, Special
// silences a logger.
enum class DebugLevels : std::int32_t {
  None = 0,
  Debug = 5,
  Info = 10,
  Warning = 20,
  Exception = 30,
  Error = 40,
  Special = 50,
};

}  // namespace TarvoLog
