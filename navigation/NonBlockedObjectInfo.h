#pragma once
// navigation/NonBlockedObjectInfo.h — an object the dimming must not cover while one of the listed
// popups or overlays is open.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace TarvoNavigation {

struct NonBlockedObjectInfo {
  engine::Ref<engine::GameObject> Object;
  engine::Ref<engine::GameObject> OriginalParent;  // recorded when the blacken manager is created
  std::vector<std::string> ContentTypes;
};

// The content types being opened; either may be empty.
struct ViewState {
  std::string Popup;
  std::string Overlay;
};

}  // namespace TarvoNavigation
