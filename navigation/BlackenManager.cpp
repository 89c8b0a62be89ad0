/*
 * Reacts to opening and closing events by moving one background object between the popup and
 * overlay roots, showing or hiding it, and reparenting the chosen objects. Awake pairs the
 * authored lists, records original parents and the starting alpha, then subscribes; Start tries
 * again if a manager was not there yet. Each event handler first settles where the chosen objects
 * belong, then where the background goes, with an open overlay taking precedence over popups.
 * OnDestroy drops the subscriptions.
 */
#include "navigation/BlackenManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"

namespace TarvoNavigation {
namespace {

// Empty text counts as blank too. The unsigned char parameter matters: std::isspace is undefined
// for negative values, which a plain char can hold for non-ASCII bytes.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void BlackenManager::ReadFields(engine::FieldReader& fields) {
  fields.Ref("popupRoot", _popupRoot);
  fields.Ref("overlayRoot", _overlayRoot);
  fields.Ref("background", _background);
  fields.RefList("nonBlockedObjects", _authoredObjects);
  fields.Field("nonBlockedContentTypes", _authoredContentTypes);
  // Awake indexes both lists with one counter, so unequal lengths must be reported here.
  if (_authoredObjects.size() != _authoredContentTypes.size())
    fields.Fail("nonBlockedContentTypes", "needs one list of content types per non-blocked object");
}

// Sets no original parents; Awake fills those in, which is why this has to come first.
void BlackenManager::SetReferences(engine::GameObject* popupRoot, engine::GameObject* overlayRoot,
                                   engine::GameObject* background,
                                   std::vector<NonBlockedObjectInfo> nonBlockedObjects) {
  _popupRoot = popupRoot;
  _overlayRoot = overlayRoot;
  _background = background;
  _nonBlockedObjects = std::move(nonBlockedObjects);
}

void BlackenManager::Awake() {
  // The pairing waits until now because the object references are not resolved yet while the
  // fields are read.
  for (std::size_t i = 0; i < _authoredObjects.size(); ++i)
    _nonBlockedObjects.push_back(NonBlockedObjectInfo{_authoredObjects[i], nullptr, _authoredContentTypes[i]});
  _authoredObjects.clear();
  _authoredContentTypes.clear();
  // Covers entries from the scene file and from SetReferences alike. It must precede Subscribe,
  // since a handler may move an object and its first parent would then be lost.
  for (auto& info : _nonBlockedObjects)
    if (info.Object) info.OriginalParent = info.Object->Parent();
  if (engine::GameObject* background = _background.Get())
    _backgroundImage = background->GetComponent<engine::Graphic>();
  if (engine::Graphic* image = _backgroundImage.Get()) {
    // Taken once, before a transparent popup can set the alpha to 0; OnPopupClosed returns to this
    // value.
    _initialAlpha = image->Alpha();
  } else {
    engine::log::Error("BlackenManager has no background image: the screen is not dimmed behind popups.");
  }
  Subscribe();
}

// The managers may join the scene after this component; the first frame catches up.
void BlackenManager::Start() { Subscribe(); }

void BlackenManager::OnDestroy() { Unsubscribe(); }

void BlackenManager::Subscribe() {
  // Makes the second call from Start harmless when Awake has already subscribed.
  if (!_subscriptions.empty()) return;
  OverlayManager* overlays = Nav::Overlay();
  PopupManager* popups = Nav::Popup();
  // Both managers or nothing: a list that is not empty then means that the handlers of both are in
  // place.
  if (overlays == nullptr || popups == nullptr) return;
  // The handlers capture this reference instead of a bare pointer and test it on each call, so an
  // event raised after the component is gone does nothing.
  engine::Ref<BlackenManager> self(this);
  auto add = [this](engine::Component& owner, engine::Event<std::string>& event,
                    std::function<void(std::string)> handler) {
    _subscriptions.push_back(Subscription{&owner, &event, event.Subscribe(std::move(handler))});
  };
  add(*overlays, overlays->Opening(), [self](const std::string& type) {
    if (self) self->OnOverlayOpening(type);
  });
  add(*overlays, overlays->Closed(), [self](const std::string&) {
    if (self) self->OnOverlayClosed();
  });
  add(*popups, popups->Opening(), [self](const std::string& type) {
    if (self) self->OnPopupOpening(type);
  });
  add(*popups, popups->Closed(), [self](const std::string&) {
    if (self) self->OnPopupClosed();
  });
  // AllPopupsClosed carries no string and does not fit Subscription, so its owner and id are kept
  // separately.
  _popupManager = popups;
  _allPopupsClosed = popups->AllPopupsClosed().Subscribe([self] {
    if (self) self->OnAllPopupsClosed();
  });
}

void BlackenManager::Unsubscribe() {
  // The event lives inside its manager, so the owner is tested before the event pointer is used; a
  // manager destroyed earlier is skipped.
  for (auto& subscription : _subscriptions)
    if (subscription.owner) subscription.event->Unsubscribe(subscription.id);
  _subscriptions.clear();
  if (auto* popups = dynamic_cast<PopupManager*>(_popupManager.Get()); popups != nullptr && _allPopupsClosed != 0)
    popups->AllPopupsClosed().Unsubscribe(_allPopupsClosed);
  _allPopupsClosed = 0;
}

std::string BlackenManager::ActiveOverlayType() const {
  const OverlayManager* overlays = Nav::Overlay();
  const Models::ContentBase* view = overlays == nullptr ? nullptr : overlays->ActiveView();
  return view == nullptr ? std::string() : view->ContentType;
}

std::string BlackenManager::ActivePopupType() const {
  const PopupManager* popups = Nav::Popup();
  const Models::ContentBase* view = popups == nullptr ? nullptr : popups->ActiveView();
  return view == nullptr ? std::string() : view->ContentType;
}

// A blank field in activatingViews means that nothing of that kind is opening, and the active
// view's type stands in. With coins listed for RatePopup and no overlay, opening RatePopup gives a
// blank overlay type and a popup match, so coins is lifted. If an overlay of an unlisted type is
// active, the popup match does not count and coins goes back to its original parent.
void BlackenManager::HandleElementElevation(const ViewState& activatingViews) {
  const std::string overlayType = IsBlank(activatingViews.Overlay) ? ActiveOverlayType() : activatingViews.Overlay;
  const std::string popupType = IsBlank(activatingViews.Popup) ? ActivePopupType() : activatingViews.Popup;
  engine::GameObject* background = _background.Get();
  for (auto& info : _nonBlockedObjects) {
    engine::GameObject* object = info.Object.Get();
    if (object == nullptr) continue;
    const bool lift = (IsBlank(overlayType) && Holds(info.ContentTypes, popupType)) ||
                      (!overlayType.empty() && Holds(info.ContentTypes, overlayType));
    if (lift) {
      // Under the background: drawn above the dimming and below the popup or overlay after it.
      if (background != nullptr) object->SetParent(background, true);
      return;
    }
    object->SetParent(info.OriginalParent.Get(), true);
    object->SetAsFirstSibling();
  }
}

void BlackenManager::OnOverlayOpening(const std::string& contentType) {
  ShowBackground();
  HandleElementElevation({"", contentType});
  // Comes last, so that objects just lifted travel along as children of the background.
  PutBackgroundUnder(_overlayRoot.Get());
}

// A transparent background is made by alpha 0, not by hiding: the object stays active and keeps
// its lifted children visible. OnPopupClosed undoes it.
void BlackenManager::OnPopupOpening(const std::string& contentType) {
  if (const PopupManager* popups = Nav::Popup();
      popups != nullptr && Holds(popups->PopupsWithTransparentBackground, contentType))
    SetAlpha(0.0f);
  HandleElementElevation({contentType, ""});
  if (!ActiveOverlayType().empty()) return;  // the background stays behind the overlay
  ShowBackground();
  PutBackgroundUnder(_popupRoot.Get());
}

void BlackenManager::OnOverlayClosed() {
  // Both fields are blank, so only views still active count. This runs before hiding because a
  // lifted object is a child of the background and would disappear with it.
  HandleElementElevation({});
  if (ActivePopupType().empty()) {
    HideBackground();
  } else {
    PutBackgroundUnder(_popupRoot.Get());
  }
}

// The background stays: a further popup may follow from the wait list.
void BlackenManager::OnPopupClosed() {
  SetAlpha(_initialAlpha);
  HandleElementElevation({});
}

void BlackenManager::OnAllPopupsClosed() {
  // While an overlay is open it still needs the dimming; OnOverlayClosed then does the hiding.
  if (ActiveOverlayType().empty()) HideBackground();
}

void BlackenManager::PutBackgroundUnder(engine::GameObject* root) {
  engine::GameObject* background = _background.Get();
  if (background == nullptr || root == nullptr) return;
  // Local layout kept: the background stretches over whichever root it joins.
  background->SetParent(root, false);
  // Siblings are drawn in order, so the first one lies beneath the rest of the root's content.
  background->SetAsFirstSibling();
}

void BlackenManager::ShowBackground() {
  if (engine::GameObject* background = _background.Get(); background != nullptr && !background->ActiveSelf())
    background->SetActive(true);
}

void BlackenManager::HideBackground() {
  if (engine::GameObject* background = _background.Get()) background->SetActive(false);
}

void BlackenManager::SetAlpha(float alpha) {
  if (engine::Graphic* image = _backgroundImage.Get()) image->SetAlpha(alpha);
}

}  // namespace TarvoNavigation
