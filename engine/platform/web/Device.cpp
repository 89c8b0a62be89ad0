// Device in the browser: what the page's navigator tells, and window.open for URLs.
//   PlatformName      "WebGL", the engine's name for a browser build; Platform() stays the desktop
//                     value, which the backend treats as its simulated platform.
//   SystemLanguage    English name of navigator.language ("de-DE" -> "German").
//   DeviceModel       "Browser"; OperatingSystem  navigator.userAgent.
//   DeviceUniqueId    a random id made once and kept in "device-id" in the data directory, which
//                     lives in IndexedDB (BrowserStorage), so it survives reloads.
//   Reachability      navigator.onLine.
#include "engine/platform/Device.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/DeviceParsing.h"

namespace engine {
namespace {

// A string the page's script returns; owned by us once copied.
std::string FromPage(char* text) {
  std::string copy = text != nullptr ? text : "";
  std::free(text);
  return copy;
}

}  // namespace

std::string Device::PlatformName() { return "WebGL"; }

std::string Device::SystemLanguage() {
  // clang-format off
  std::string tag = FromPage(reinterpret_cast<char*>(EM_ASM_INT({
    return allocateUTF8((typeof navigator !== 'undefined' && navigator.language) || "");
  })));
  // clang-format on
  std::replace(tag.begin(), tag.end(), '-', '_');  // a BCP 47 tag in the POSIX locale's shape
  return std::string(LanguageNameForLocale(tag));
}

std::string Device::DeviceModel() { return "Browser"; }

std::string Device::OperatingSystem() {
  // clang-format off
  std::string agent = FromPage(reinterpret_cast<char*>(EM_ASM_INT({
    return allocateUTF8((typeof navigator !== 'undefined' && navigator.userAgent) || "");
  })));
  // clang-format on
  return agent.empty() ? "Browser" : agent;
}

std::string Device::DeviceUniqueId() { return StoredRandomId(); }

NetworkReachability Device::Reachability() {
  // clang-format off
  const int online = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
  // clang-format on
  return online != 0 ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// noopener: the opened page gets no handle back to the game's page (and window.open then returns
// null whether or not it opened, so there is nothing to check).
bool Device::LaunchUrl(const std::string& url, const std::string& /*program*/) {
  // clang-format off
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  // clang-format on
  return true;
}

}  // namespace engine
