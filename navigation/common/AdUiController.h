#pragma once
// navigation/common/AdUiController.h — the place for advertising screens' start-up; it has none yet.
#include "engine/core/Component.h"

namespace Game::TarvoTemplates::UI::Ad::Scripts::Controllers {

class AdUiController : public engine::Component {};

}  // namespace Game::TarvoTemplates::UI::Ad::Scripts::Controllers
