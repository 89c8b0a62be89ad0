/*
 * Runs popups from a wait list through one coroutine, OpenFromQueue(). Register() and Restore()
 * add an entry and restart that routine, which asks ShouldOpen(), waits for the end of the frame
 * and opens the front entry. When a panel is in the way, the routine ends and a one-shot
 * subscription, to the next panel opening or to the panel's animations finishing, starts it again.
 * ContentClosed() restarts it too, which is how one popup follows another. Open() by name goes
 * straight to OpenEntry() and leaves the list alone.
 */
#include "navigation/PopupManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/routines/CoroutineController.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "navigation/models/IPanelAnimationsHandler.h"

namespace TarvoNavigation {
namespace {
using TarvoCoroutine::CoroutineController;

bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

void PopupManager::ReadFields(engine::FieldReader& fields) {
  ContentManagerBase::ReadFields(fields);
  fields.Field("popupsWithTransparentBackground", PopupsWithTransparentBackground);
  fields.Field("noDuplicates", NoDuplicates.List);
  // Read raw because two parallel lists have to be joined into one dictionary.
  if (const nlohmann::json* raw = fields.Raw("panelBlacklist")) ReadBlacklist(*raw, fields);
}

// {"keys": [panel, ...], "values": [[popup, ...], ...]}, the editor's two parallel lists.
void PopupManager::ReadBlacklist(const nlohmann::json& raw, engine::FieldReader& fields) {
  const auto isStrings = [](const nlohmann::json& list) {
    return list.is_array() && std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_string(); });
  };
  // The order of the tests matters: both keys must be known to exist before they are indexed, and
  // the sizes are compared last. Keys ["InGamePanel"] with values [["RatePopup"]] give one entry,
  // which keeps RatePopup from opening over InGamePanel.
  if (!raw.is_object() || !raw.contains("keys") || !raw.contains("values") || !isStrings(raw["keys"]) ||
      !raw["values"].is_array() || raw["keys"].size() != raw["values"].size())
    fields.Fail("panelBlacklist", "expected {\"keys\": [panel, ...], \"values\": [[popup, ...], ...]} of equal length");
  for (std::size_t i = 0; i < raw["keys"].size(); ++i) {
    const nlohmann::json& popups = raw["values"][i];
    if (!isStrings(popups)) fields.Fail("panelBlacklist", "every value must be a list of popup content types");
    PanelBlackList[raw["keys"][i].get<std::string>()] = ListContainer(popups.get<std::vector<std::string>>());
  }
}

void PopupManager::Start() {
  ContentManagerBase::Start();
  // Without a canvas the order stays 0 and popups get sorting order 5; a canvas at 20 gives 25.
  if (const auto* canvas = GetGameObject().GetComponent<engine::Canvas>()) _parentOrder = canvas->SortingOrder();
}

void PopupManager::OnDestroy() {
  // The panel manager and the panel can outlive this component, so their events must let go of its
  // handlers here.
  DropPanelWaits();
  ContentManagerBase::OnDestroy();
}

// Reuses the params the view still holds. They are null when the type is undefined or its view has
// no popup params yet, and Restore() refuses such an entry.
PopupManager::ViewInfo PopupManager::CreateRestoreInfo(const std::string& contentType, std::any restoreArgs) {
  Models::PopupParamsPtr params;
  if (const Models::ContentBase* view = GetDefinition(contentType))
    params = std::dynamic_pointer_cast<Models::PopupParams>(view->Params());
  return ViewInfo{std::move(params), true, std::move(restoreArgs)};
}

std::string PopupManager::ActivePanelContentType() const {
  const PanelManager* panels = Nav::Panel();
  const Models::ContentBase* panel = panels == nullptr ? nullptr : panels->ActiveView();
  return panel == nullptr ? std::string() : panel->ContentType;
}

// With no active panel nothing is blacklisted, and neither is an entry without params.
bool PopupManager::IsBlacklisted(const Models::PopupParams* params) {
  if (params == nullptr) return false;
  const std::string panel = ActivePanelContentType();
  if (panel.empty()) return false;
  const ListContainer* entry = PanelBlackList.Find(panel);
  return entry != nullptr && Holds(entry->List, params->ContentType);
}

// Tells whether the list may move on, not whether a popup is already open; OpenFromQueue() checks
// that itself. A ForceShow entry at the front passes the blacklist but not the ShouldOpenPopup
// switch. After that, an active popup or a front entry that the current panel blacklists gives
// false. Pass true only from the list routine: it stops that routine and subscribes to the next
// panel.
bool PopupManager::ShouldOpen(bool shouldRegisterForPanelOpen) {
  const ViewInfo front = _waitList.PeekStack();
  if (ShouldOpenPopup && _waitList.Count() != 0 && front.Params && front.Params->ForceShow) return true;
  const auto* activeParams = dynamic_cast<const Models::PopupParams*>(ActiveParams().get());
  if (ActiveView() != nullptr && IsBlacklisted(activeParams)) {
    if (shouldRegisterForPanelOpen) WaitForNextPanel();
    return false;
  }
  if (_waitList.Count() == 0) return ShouldOpenPopup;
  if (!IsBlacklisted(front.Params.get())) return ShouldOpenPopup;
  if (shouldRegisterForPanelOpen) WaitForNextPanel();
  return false;
}

// The list routine is stopped until the next panel starts opening: that panel may allow the popup.
void PopupManager::WaitForNextPanel() {
  StopListRoutine();
  // One subscription is enough, and a second would overwrite the id needed to remove the first. If
  // the panel manager has gone, its subscription went with it and a new one is made.
  if (_nextPanelOpening != 0 && _panelManager) return;
  PanelManager* panels = Nav::Panel();
  if (panels == nullptr) return;
  _panelManager = panels;
  engine::Ref<PopupManager> self(this);
  _nextPanelOpening = panels->Opening().Subscribe([self](const std::string&) {
    if (!self) return;
    if (Models::ContentManagerBase* manager = self->_panelManager.Get())
      manager->Opening().Unsubscribe(self->_nextPanelOpening);
    // Cleared before the restart, so that the routine can subscribe again if the next panel blocks
    // the popup too.
    self->_nextPanelOpening = 0;
    self->StartListRoutine(false);
  });
}

void PopupManager::WaitForPanelAnimations(Models::ContentBase& panel) {
  auto* handler = dynamic_cast<Models::IPanelAnimationsHandler*>(&panel);
  if (handler == nullptr) return;
  // Leaves an earlier panel's event first, as there is room for one id only.
  if (Models::ContentBase* previous = _animatingPanel.Get(); previous != nullptr && _panelAnimationsFinished != 0)
    if (auto* old = dynamic_cast<Models::IPanelAnimationsHandler*>(previous))
      old->AllAnimationsFinished().Unsubscribe(_panelAnimationsFinished);
  _animatingPanel = &panel;
  engine::Ref<PopupManager> self(this);
  _panelAnimationsFinished = handler->AllAnimationsFinished().Subscribe([self](bool) {
    if (!self) return;
    if (auto* owner = dynamic_cast<Models::IPanelAnimationsHandler*>(self->_animatingPanel.Get()))
      owner->AllAnimationsFinished().Unsubscribe(self->_panelAnimationsFinished);
    self->_panelAnimationsFinished = 0;
    self->_animatingPanel = nullptr;
    // The animations have just finished, so the routine is told not to test them again.
    self->StartListRoutine(true);
  });
}

void PopupManager::DropPanelWaits() {
  if (Models::ContentManagerBase* manager = _panelManager.Get(); manager != nullptr && _nextPanelOpening != 0)
    manager->Opening().Unsubscribe(_nextPanelOpening);
  _nextPanelOpening = 0;
  if (auto* handler = dynamic_cast<Models::IPanelAnimationsHandler*>(_animatingPanel.Get());
      handler != nullptr && _panelAnimationsFinished != 0)
    handler->AllAnimationsFinished().Unsubscribe(_panelAnimationsFinished);
  _panelAnimationsFinished = 0;
}

void PopupManager::Register(const std::string& contentType, Models::NavigationType navigationType) {
  Register(std::make_shared<Models::PopupParams>(contentType, navigationType));
}

void PopupManager::Register(Models::PopupParamsPtr params) {
  if (!params) {
    _popupLog.Error("Content Params could NOT be found!");
    return;
  }
  _popupLog.Debug("REGISTER POPUP: " + params->ToString());
  ViewInfo info = CreateOpenInfo(params);
  const std::string& contentType = params->ContentType;
  // Only types listed in NoDuplicates are limited to one, counting both the active popup and the
  // waiting ones. Other types may wait several times.
  if (Holds(NoDuplicates.List, contentType) && (CompareActiveContentType(contentType) || ExistsInQueue(contentType))) {
    _popupLog.Error("Same content with type " + contentType + " exists in queue. Discarding...");
    return;
  }
  _incomingPopupScreen.Raise();
  // A blocked request goes to the front: with A and B waiting, C gives C, A, B, where a queued C
  // gives A, B, C. An open popup alone does not make ShouldOpen() false, so a request behind it
  // keeps its own type. False is passed because this is only a question and must not stop the
  // routine.
  if (IsBlacklisted(params.get()) || !ShouldOpen(false)) params->NavigationType = Models::NavigationType::Stack;
  if (params->NavigationType == Models::NavigationType::Stack) {
    _waitList.Push(std::move(info));
  } else {
    _waitList.Enqueue(std::move(info));
  }
  StartListRoutine(false);
}

bool PopupManager::Restore(const std::string& contentType, std::any restoreArgs) {
  ViewInfo info = CreateRestoreInfo(contentType, std::move(restoreArgs));
  if (!info.Params) {
    _popupLog.Error("ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!");
    return false;
  }
  _popupLog.Debug("REGISTER POPUP FOR RESTORE: " + info.Params->ToString());
  _incomingPopupScreen.Raise();
  _waitList.Push(std::move(info));
  StartListRoutine(false);
  return true;
}

Models::PopupView* PopupManager::Open(const std::string& contentType, Models::NavigationType navigationType) {
  return OpenEntry(CreateOpenInfo(std::make_shared<Models::PopupParams>(contentType, navigationType)));
}

Models::PopupView* PopupManager::OpenEntry(const ViewInfo& info) {
  if (!info.Params) return nullptr;
  if (Models::ContentBase* definition = GetDefinition(info.Params->ContentType);
      definition != nullptr && dynamic_cast<Models::PopupView*>(definition) == nullptr) {
    _popupLog.Error(info.Params->ContentType + " is not a popup view!");
    return nullptr;
  }
  // The check above makes this cast valid for a defined type.
  auto* view = static_cast<Models::PopupView*>(Initialize(info.Params));
  if (view == nullptr) return nullptr;
  // Set before the view opens, so that the view can use it while opening.
  info.Params->SortingOrder = CurrentOrder();
  const bool shown = info.Restore ? view->RestorePopup(info.RestoreArgs) : view->OpenPopup(info.Params);
  return shown ? view : nullptr;
}

// The manager may be destroyed during a wait, so the reference is tested again after each resume.
engine::Routine PopupManager::OpenFromQueue(engine::Ref<PopupManager> manager, bool skipAnimations) {
  for (;;) {
    if (!manager) co_return;
    // Reset before the test, because ShouldOpen(true) may set it through StopListRoutine(). The
    // routine is itself running then, so it reads the flag and ends on its own.
    manager->_listRoutineStopped = false;
    const bool open = manager->ShouldOpen(true);
    const bool stopped = manager->_listRoutineStopped;
    // The wait comes even when the answer is yes, so a popup opens at the end of the frame at the
    // earliest. A no without a stop happens only while ShouldOpenPopup is off, and then the test
    // is repeated every frame.
    co_yield engine::WaitForEndOfFrame();
    if (!manager) co_return;
    if (open) break;
    if (stopped) co_return;
  }
  // Nothing is lost by leaving here: ContentClosed() starts the routine again when the open popup
  // closes.
  if (manager->ActiveView() != nullptr) co_return;
  if (!skipAnimations) {
    const PanelManager* panels = Nav::Panel();
    Models::ContentBase* panel = panels == nullptr ? nullptr : panels->ActiveView();
    const auto* handler = dynamic_cast<const Models::IPanelAnimationsHandler*>(panel);
    if (handler != nullptr && !handler->IsAnimationsFinished()) {
      manager->WaitForPanelAnimations(*panel);
      co_return;
    }
  }
  if (manager->_waitList.Count() != 0) {
    // Taken off the list before opening, so an entry that fails is not tried again.
    const ViewInfo next = manager->_waitList.Pop();
    // An entry that cannot open (no such popup) must not hold up the ones behind it: nothing
    // else would run the list again.
    if (manager->OpenEntry(next) == nullptr && manager->ActiveView() == nullptr) manager->StartListRoutine(false);
  } else {
    // Reached with no popup open and nothing waiting, which includes a list cleared by
    // EmptyQueue().
    manager->_allPopupsClosed.Raise();
  }
}

// The key is taken from a sample routine so that stopping names the same routine that
// StartListRoutine() starts. With a null manager the sample would end at its first test if it ran.
const std::string& PopupManager::ListRoutineKey() {
  static const std::string key = CoroutineController::DefaultKey(OpenFromQueue(nullptr, false));
  return key;
}

void PopupManager::StartListRoutine(bool skipAnimations) {
  // Override replaces a list routine that is still waiting, so several Register() calls in one
  // frame leave a single routine.
  CoroutineController::StartCoroutine(OpenFromQueue(this, skipAnimations), TarvoCoroutine::IfExists::Override);
}

void PopupManager::StopListRoutine() {
  _listRoutineStopped = true;
  if (CoroutineController::IsCoroutineRunning(ListRoutineKey())) CoroutineController::StopCoroutine(ListRoutineKey());
}

bool PopupManager::ExistsInQueue(const std::string& contentType) const {
  return std::any_of(_waitList.begin(), _waitList.end(),
                     [&](const ViewInfo& info) { return info.Params && info.Params->ContentType == contentType; });
}

Models::PopupView* PopupManager::GetPopupView(const std::string& contentType) {
  return dynamic_cast<Models::PopupView*>(GetDefinition(contentType));
}

void PopupManager::Close() {
  _popupLog.Debug("Closing...");
  ContentManagerBase::Close();
  if (Models::PopupView* view = ActivePopupView()) {
    _popupLog.Warning("Closing active view...", "Close");
    view->ClosePopup();
  }
}

void PopupManager::CloseNow() {
  _popupLog.Debug("Closing Now!");
  ContentManagerBase::Close();
  if (Models::PopupView* view = ActivePopupView()) {
    _popupLog.Warning("Closing active view Now!", "Close");
    view->ClosePopupNow();
  }
}

void PopupManager::Close(const std::string& contentType) {
  // With no active popup the call still goes on to Close(), so the base class part runs in that
  // case as well.
  if (ActiveView() != nullptr && !CompareActiveContentType(contentType)) {
    _popupLog.Warning("Popup is NOT active: " + contentType);
    return;
  }
  Close();
}

void PopupManager::CloseNow(const std::string& contentType) {
  if (ActiveView() != nullptr && !CompareActiveContentType(contentType)) {
    _popupLog.Warning("Popup is NOT active: " + contentType);
    return;
  }
  CloseNow();
}

void PopupManager::CloseButtonClicked() {
  Models::PopupView* view = ActivePopupView();
  if (view == nullptr) {
    _popupLog.Error("ActivePopupView is NULL!");
    return;
  }
  view->CloseButtonClicked();
}

void PopupManager::ContentClosed(bool isSuccess) {
  ContentManagerBase::ContentClosed(isSuccess);
  engine::Ref<PopupManager> self(this);
  // The restart waits for the fixed update, by which time the manager may be gone, hence the
  // expiring reference.
  CoroutineController::DoAfterFixedUpdate([self] {
    if (self) self->StartListRoutine(false);
  });
}

}  // namespace TarvoNavigation
