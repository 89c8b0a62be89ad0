/*
 * Shows one league badge by switching its four images on or off. SetState is the entry point and
 * Show does each switch, passing over images that were not wired up.
 */
#include "game/leaderboard/LeaderboardLeagueIndicatorElement.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Protokit::TarvoFakeLeaderboard::Scripts {

void LeaderboardLeagueIndicatorElement::Show(engine::Ref<engine::Image>& image, bool visible) {
  if (image) image->GetGameObject().SetActive(visible);
}

void LeaderboardLeagueIndicatorElement::SetState(LeagueIndicatorState state) {
  // Hides everything first, so each case names only what it shows and nothing stays lit from the
  // state before; a value outside the three cases leaves the badge blank.
  Show(_background, false);
  Show(_outerFrame, false);
  Show(_disabledCupImage, false);
  Show(_enabledCupImage, false);
  switch (state) {
    case LeagueIndicatorState::Passed: Show(_enabledCupImage, true); break;
    case LeagueIndicatorState::Current:
      Show(_background, true);
      Show(_enabledCupImage, true);
      Show(_outerFrame, true);
      break;
    case LeagueIndicatorState::Locked: Show(_disabledCupImage, true); break;
  }
}

void LeaderboardLeagueIndicatorElement::ReadFields(engine::FieldReader& fields) {
  fields.Ref("background", _background);
  fields.Ref("outerFrame", _outerFrame);
  fields.Ref("disabledCupImage", _disabledCupImage);
  fields.Ref("enabledCupImage", _enabledCupImage);
  fields.Field("LeagueName", LeagueName);
}

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
