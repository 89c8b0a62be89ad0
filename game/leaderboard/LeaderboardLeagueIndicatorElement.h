#pragma once
// game/leaderboard/LeaderboardLeagueIndicatorElement.h — one league badge above the table.
//
// JSON: { "type": "LeaderboardLeagueIndicatorElement", "background": "@bg", "outerFrame": "@frame",
//         "disabledCupImage": "@cupOff", "enabledCupImage": "@cupOn", "LeagueName": "BRONZE" }
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/leaderboard/LeagueIndicatorState.h"

namespace engine {
class Image;
}

namespace Protokit::TarvoFakeLeaderboard::Scripts {

class LeaderboardLeagueIndicatorElement : public engine::Component {
 public:
  std::string LeagueName;  // for the editor's eyes only

  // Passed: the lit cup. Current: background, lit cup and frame. Locked: the dark cup.
  void SetState(LeagueIndicatorState state);

  void ReadFields(engine::FieldReader& fields) override;

 private:
  static void Show(engine::Ref<engine::Image>& image, bool visible);

  engine::Ref<engine::Image> _background;
  engine::Ref<engine::Image> _outerFrame;
  engine::Ref<engine::Image> _disabledCupImage;
  engine::Ref<engine::Image> _enabledCupImage;
};

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
