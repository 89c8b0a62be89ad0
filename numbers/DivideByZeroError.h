#pragma once
// numbers/DivideByZeroError.h — thrown when a ScientificFloat is divided by zero.
#include <stdexcept>

namespace Halvek::FloatingPoint {

class DivideByZeroError : public std::domain_error {
 public:
  DivideByZeroError() : std::domain_error("Attempted to divide by zero.") {}
};

}  // namespace Halvek::FloatingPoint
