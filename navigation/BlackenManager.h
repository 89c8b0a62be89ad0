#pragma once
// navigation/BlackenManager.h — dims the screen behind the open popup or overlay.
//
// One full-screen background is moved to be the first child of the overlay root while an overlay
// is open, of the popup root while only popups are, and hidden otherwise. Chosen objects are lifted
// under the background (above the dimming, below the popup) while their popups or overlays open.
// Nothing calls it: it follows the popup and overlay managers' events.
//
// JSON: { "type": "BlackenManager", "popupRoot": "@popups", "overlayRoot": "@overlays",
//         "background": "@dim", "nonBlockedObjects": ["@coins"], "nonBlockedContentTypes": [["RatePopup"]] }
//       (the background object carries the Image whose alpha is the dimming strength; the two
//       non-blocked lists run in parallel, one list of content types per object)
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "navigation/NonBlockedObjectInfo.h"

namespace engine {
class Graphic;
}

namespace TarvoNavigation {

class BlackenManager : public engine::Component {
 public:
  void HandleElementElevation(const ViewState& activatingViews);

  // For scenes built in code; call before the component wakes (as the editor's fields would be).
  void SetReferences(engine::GameObject* popupRoot, engine::GameObject* overlayRoot, engine::GameObject* background,
                     std::vector<NonBlockedObjectInfo> nonBlockedObjects);

  engine::GameObject* Background() const { return _background.Get(); }
  float InitialAlpha() const { return _initialAlpha; }
  const std::vector<NonBlockedObjectInfo>& NonBlockedObjects() const { return _nonBlockedObjects; }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    engine::Ref<engine::Component> owner;
    engine::Event<std::string>* event = nullptr;
    engine::HandlerId id = 0;
  };
  void Subscribe();
  void Unsubscribe();
  void OnOverlayOpening(const std::string& contentType);
  void OnPopupOpening(const std::string& contentType);
  void OnOverlayClosed();
  void OnPopupClosed();
  void OnAllPopupsClosed();
  void PutBackgroundUnder(engine::GameObject* root);
  void ShowBackground();
  void HideBackground();
  void SetAlpha(float alpha);
  std::string ActiveOverlayType() const;
  std::string ActivePopupType() const;

  engine::Ref<engine::GameObject> _popupRoot;
  engine::Ref<engine::GameObject> _overlayRoot;
  engine::Ref<engine::GameObject> _background;
  engine::Ref<engine::Graphic> _backgroundImage;
  std::vector<NonBlockedObjectInfo> _nonBlockedObjects;
  std::vector<engine::Ref<engine::GameObject>> _authoredObjects;  // resolved after the file builds
  std::vector<std::vector<std::string>> _authoredContentTypes;
  float _initialAlpha = 1.0f;
  std::vector<Subscription> _subscriptions;
  engine::HandlerId _allPopupsClosed = 0;
  engine::Ref<engine::Component> _popupManager;
};

}  // namespace TarvoNavigation
