#pragma once
// game/stats/CustomStatException.h — asking a stat's bounds in a type that has none.
#include <stdexcept>
#include <typeinfo>

namespace VelStats {

class CustomStatException : public std::logic_error {
 public:
  // Message: "Given Type: <full type name> is NOT numerical".
  explicit CustomStatException(const std::type_info& type);
};

}  // namespace VelStats
