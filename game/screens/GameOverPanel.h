#pragma once
// game/screens/GameOverPanel.h — the panel at the end of every level (content type "GameOverPanel").
//
// It drops its top area in, pops in the end message, the emoji (or the leaderboard table) and the
// earned coins, and waits for the player to take them. Taking them counts the amount down, flies
// the coins to the currency bar, credits the money when the first coin lands and, one second
// after the last, calls the parameters' OnCompleted.
//
// Two layouts, chosen in the editor: the ad layout (a needle sweeps over multiplier fields; the
// claim button would ask for a rewarded video, and no ad service is connected, so the reject
// button pays the plain amount) and the no-ad layout (one claim button).
//
// Design decisions:
// - The panel is built on its first opening only; closing shrinks the popped-in elements and lifts
//   the top area again, so every opening replays the same entrance.
// - Money is added in 64 bits and held at the stat's range, so a large balance never wraps.
// - With the leaderboard switched on but no table in the layout, the panel logs an error and shows
//   the emoji, so the level can still end.
//
// JSON fields (all optional): victoryEmoji, defeatEmoji (sprite paths), multiplierFields
// ([{field, fieldText, multiplierValue}]), topArea, currencyElement, emojiArea,
// levelCompleteMessage, emojiBackground, emojiImage, movingCoin, rejectButton,
// multipliedAmountText, uiGroupWithAd {...}, uiGroupWithNoAd {...}, leaderboardTableElement,
// isLeaderboardActive, adsAvailable.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/log/TavLog.h"
#include "game/screens/GameOverPanelParams.h"
#include "game/screens/ILeaderboardTableElement.h"
#include "game/screens/MovingCoinAnimator.h"
#include "navigation/models/PanelView.h"

namespace Game::Scripts {

class GameOverPanel : public TarvoNavigation::Models::PanelView {
 public:
  static constexpr const char* ContentTypeName = "GameOverPanel";
  static constexpr float TopPanelDropTime = 0.35f;
  static constexpr float ShrinkElementsExpansionTime = 0.2f;

  struct AdGroup {
    engine::Ref<engine::RectTransform> MultiplierArea;
    engine::Ref<engine::RectTransform> EarnedAmountArea;
    engine::Ref<engine::GameObject> GroupMainObject;
    engine::Ref<engine::Text> EarnedAmountText;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::RectTransform> MultiplierGauge;
    engine::Ref<engine::RectTransform> MultiplierGaugeStartPos;
    engine::Ref<engine::RectTransform> MultiplierGaugeEndPos;
    engine::Ref<engine::RectTransform> InitialCoinTransform;
    void ReadFields(engine::FieldReader& fields);
  };

  struct NonAdGroup {
    engine::Ref<engine::RectTransform> EarnedAmountArea;
    engine::Ref<engine::GameObject> GroupMainObject;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::Text> EarnedAmountText;
    engine::Ref<engine::RectTransform> InitialCoinTransform;
    void ReadFields(engine::FieldReader& fields);
  };

  struct MultiplierField {
    MultiplierField() = default;
    MultiplierField(engine::RectTransform* field, engine::Text* fieldText, std::int32_t multiplierValue)
        : Field(field), FieldText(fieldText), MultiplierValue(multiplierValue) {}
    engine::Ref<engine::RectTransform> Field;
    engine::Ref<engine::Text> FieldText;
    std::int32_t MultiplierValue = 1;
    void ReadFields(engine::FieldReader& fields);
  };

  using PanelView::Open;
  void Open(TarvoNavigation::Models::PanelParamsPtr panelParams) override;
  void Close() override;
  void OnClosed() override;

  ILeaderboardTableElement* LeaderboardTableElement() const;
  std::int32_t ResultEarnedAmount() const { return _resultEarnedAmount; }
  void SetResultEarnedAmount(std::int32_t value);

  void UpdateEarnedAmount(std::int32_t amount) { SetResultEarnedAmount(amount); }
  void UpdateMultiplierElement();
  void UpdateLeaderboard();

  void ReadFields(engine::FieldReader& fields) override;

 private:
  // building (first opening) and updating (every opening)
  void BuildPanel();
  void ShrinkList(engine::Transform& element);
  void ShrinkList(const engine::Ref<engine::RectTransform>& element);
  void UpdatePanel();
  void UpdateEmoji(bool isSuccess);
  void DropTopArea();
  void ExpandShrinkedElements();
  void ShowRejectButtonLater();

  // interaction
  void SetPlayerInteraction(bool on);
  void StartGauge();
  void StopGauge();
  void OnGaugeStep();
  void OnClaim();
  void OnReject();
  void OnRewardedVideoRequested() {}               // no ad service is connected
  void OnRewardedVideoResult(bool /*watched*/) {}  // nor a result to act on
  void CountText(engine::Text* text, std::int32_t from, std::int32_t to, std::string prefix,
                 std::function<void()> onComplete = {});
  void Exit(std::function<void()> onExit = {});

  TarvoLog::TavLog _log{"GameOverPanel", TarvoLog::DebugLevels::Debug};
  std::string _victoryEmoji;
  std::string _defeatEmoji;
  std::vector<MultiplierField> _multiplierFields;
  engine::Ref<engine::RectTransform> _topArea;
  engine::Ref<engine::RectTransform> _currencyElement;
  engine::Ref<engine::RectTransform> _emojiArea;
  engine::Ref<engine::Text> _levelCompleteMessage;
  engine::Ref<engine::GameObject> _emojiBackground;
  engine::Ref<engine::Image> _emojiImage;
  engine::Ref<MovingCoinAnimator> _movingCoin;
  engine::Ref<engine::Button> _rejectButton;
  engine::Ref<engine::Text> _multipliedAmountText;
  AdGroup _uiGroupWithAd;
  NonAdGroup _uiGroupWithNoAd;
  engine::Ref<engine::GameObject> _leaderboardTableElement;
  bool _isLeaderboardActive = false;
  bool _adsAvailable = false;

  std::vector<engine::Ref<engine::GameObject>> _shrinkedElements;
  GameOverPanelParamsPtr _params;
  engine::Ref<engine::Text> _earnedAmountText;
  engine::Ref<engine::Button> _claimButton;
  engine::TweenHandle _emojiBackgroundTweener;
  engine::TweenHandle _gaugeTweener;
  bool _isFirstOpen = true;
  bool _showsLeaderboard = false;  // decided when the panel is built
  std::int32_t _resultEarnedAmount = 0;
};

}  // namespace Game::Scripts
