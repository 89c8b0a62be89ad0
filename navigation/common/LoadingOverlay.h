#pragma once
// navigation/common/LoadingOverlay.h — a waiting indicator over everything, content type "LoadingOverlay".
#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class LoadingOverlay : public TarvoNavigation::Models::OverlayView {};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
