#pragma once
// game/stats/StatTypeName.h — the short name of a stat type for log lines and messages: "int",
// "long", "float", "bool", "string", "DateTime", else the full demangled name.
#include <string>
#include <typeinfo>

namespace VelStats {

std::string StatTypeName(const std::type_info& type);

}  // namespace VelStats
