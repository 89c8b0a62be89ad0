#pragma once
// navigation/common/AdsNotReadyOverlay.h — says no advertisement can be shown right now, content
// type "AdsNotReadyOverlay".
#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Ad::Scripts::Views {

class AdsNotReadyOverlay : public TarvoNavigation::Models::OverlayView {};

}  // namespace Game::TarvoTemplates::UI::Ad::Scripts::Views
