/*
 * Keeps one process-wide URL callback in a function-local static; while it is empty, the hand-over
 * returns false and calls nothing.
 */
#include "engine/platform/detail/UrlOpenerStandIn.h"

#include <string>

#include "engine/platform/Device.h"

namespace engine {
namespace {
Device::UrlOpenerStandIn& StandIn() {
  static Device::UrlOpenerStandIn standIn;
  return standIn;
}
}  // namespace

void Device::SetUrlOpenerStandIn(UrlOpenerStandIn standIn) { StandIn() = std::move(standIn); }

bool detail::OpenWithUrlOpenerStandIn(std::string_view url) {
  if (!StandIn()) return false;
  StandIn()(std::string(url));
  return true;
}

}  // namespace engine
