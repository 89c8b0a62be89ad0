#include "navigation/common/ConsentOverlay.h"

#include "engine/platform/Device.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

bool ConsentOverlay::OnLinkClicked(std::string_view linkId) { return engine::Device::OpenUrl(linkId); }

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
