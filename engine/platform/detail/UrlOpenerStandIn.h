#pragma once
// engine/platform/detail/UrlOpenerStandIn.h — the stand-in of Device::SetUrlOpenerStandIn, shared
// by the desktop and the browser device (internal to engine_platform).
#include <string_view>

namespace engine::detail {

// Hands an accepted URL to the stand-in; false when there is none, so the device opens it.
bool OpenWithUrlOpenerStandIn(std::string_view url);

}  // namespace engine::detail
