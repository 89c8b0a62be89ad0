#pragma once
// navigation/common/RegisterCommonComponents.h — makes the shared overlays, popup, controllers and
// TavButton available to scene files by their class names.
namespace Game::TarvoTemplates::UI::Common::Scripts {

void RegisterCommonComponents();

}  // namespace Game::TarvoTemplates::UI::Common::Scripts
