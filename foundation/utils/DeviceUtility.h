#pragma once
// foundation/utils/DeviceUtility.h — the device identity the backend client sends.
#include <string>

namespace TarvoUtils::DeviceUtility {

std::string GetDeviceOs();
std::string GetDeviceModel();
// The desktop stand-in for Android's "android_id" (see engine/platform/Device.h).
std::string GetDeviceUniqueId();

}  // namespace TarvoUtils::DeviceUtility
