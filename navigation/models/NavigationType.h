#pragma once
#include <cstdint>

namespace TarvoNavigation::Models {

// Where a registered popup waits in the popup manager's list.
enum class NavigationType : std::uint8_t {
  Queue = 0,  // at the back, behind the popups already waiting
  Stack = 1,  // at the front, next to open
};

}  // namespace TarvoNavigation::Models
