/*
 * Forwards the operating system, model and unique id queries to the engine's device layer, keeping
 * no copy.
 */
#include "foundation/utils/DeviceUtility.h"

#include "engine/platform/Device.h"

namespace TarvoUtils::DeviceUtility {

std::string GetDeviceOs() { return engine::Device::OperatingSystem(); }
std::string GetDeviceModel() { return engine::Device::DeviceModel(); }
std::string GetDeviceUniqueId() { return engine::Device::DeviceUniqueId(); }

}  // namespace TarvoUtils::DeviceUtility
