#pragma once
// numbers/ScientificFloatFormatter.h — turns a ScientificFloat into its display text.
#include <functional>
#include <string>

namespace Halvek::FloatingPoint {

class ScientificFloat;

using ScientificFloatFormatter = std::function<std::string(const ScientificFloat& value)>;

}  // namespace Halvek::FloatingPoint
