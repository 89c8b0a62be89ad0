/*
 * Compares the type with six known ones by exact identity and passes the rest to ReadableTypeName;
 * int and long here mean 32 and 64 bits, whatever the platform's own long is.
 */
#include "game/stats/StatTypeName.h"

#include <cstdint>

#include "foundation/utils/DateTime.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace VelStats {

std::string StatTypeName(const std::type_info& type) {
  if (type == typeid(std::int32_t)) return "int";
  if (type == typeid(std::int64_t)) return "long";
  if (type == typeid(float)) return "float";
  if (type == typeid(bool)) return "bool";
  if (type == typeid(std::string)) return "string";
  if (type == typeid(TarvoUtils::DateTime)) return "DateTime";
  return TarvoUtils::ReadableTypeName(type);
}

}  // namespace VelStats
