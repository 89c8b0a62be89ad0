/*
 * Builds the whole message from the readable type name at construction; std::logic_error keeps it
 * for what().
 */
#include "game/stats/CustomStatException.h"

#include <fmt/format.h>

#include "foundation/utils/SingletonBehaviour.h"

namespace VelStats {

CustomStatException::CustomStatException(const std::type_info& type)
    : std::logic_error(fmt::format("Given Type: {0} is NOT numerical", TarvoUtils::ReadableTypeName(type))) {}

}  // namespace VelStats
