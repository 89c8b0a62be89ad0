#pragma once
// navigation/PopupManager.h — popups one at a time, the others waiting in a list.
//
// Register() puts a request into the wait list; the list routine opens the front entry whenever
// no popup is open, the current panel does not blacklist it and the panel's own animations have
// finished. A request that cannot open at once goes to the front. When a popup closes, the list
// routine runs again one fixed time step later, so the next popup follows.
//
// JSON: { "type": "PopupManager",
//         "contentTypes": [...], "views": ["@id", ...],
//         "popupsWithTransparentBackground": ["RatePopup"],
//         "panelBlacklist": { "keys": ["InGamePanel"], "values": [ ["RatePopup"] ] },
//         "noDuplicates": ["UpdateRequiredPopup"] }
#include <any>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/SerializableDictionary.h"
#include "navigation/models/ContentManagerBase.h"
#include "navigation/models/NavigationType.h"
#include "navigation/models/PopupParams.h"
#include "navigation/models/PopupView.h"
#include "navigation/models/StackQueue.h"

namespace TarvoNavigation {

class PopupManager : public Models::ContentManagerBase {
 public:
  struct ViewInfo {
    Models::PopupParamsPtr Params;
    bool Restore = false;
    std::any RestoreArgs;

    friend bool operator==(const ViewInfo& a, const ViewInfo& b) {
      if (a.Params == nullptr || b.Params == nullptr) return a.Params == b.Params && a.Restore == b.Restore;
      return a.Restore == b.Restore && *a.Params == *b.Params;
    }
  };

  // A list of content types, wrapped so that the editor can store it as a dictionary value.
  struct ListContainer {
    ListContainer() = default;
    explicit ListContainer(std::vector<std::string> list) : List(std::move(list)) {}
    std::vector<std::string> List;
  };
  using PanelBlackListDictionary = TarvoUtils::SerializableDictionary<std::string, ListContainer>;

  engine::Event<>& IncomingPopupScreen() { return _incomingPopupScreen; }
  engine::Event<>& AllPopupsClosed() { return _allPopupsClosed; }

  bool ShouldOpenPopup = true;  // master switch: while off nothing opens from the list, forced or not
  std::vector<std::string> PopupsWithTransparentBackground;
  PanelBlackListDictionary PanelBlackList;
  ListContainer NoDuplicates;

  ViewInfo CreateOpenInfo(Models::PopupParamsPtr parameters) const {
    return ViewInfo{std::move(parameters), false, {}};
  }
  ViewInfo CreateRestoreInfo(const std::string& contentType, std::any restoreArgs);

  void Register(const std::string& contentType, Models::NavigationType navigationType = Models::NavigationType::Queue);
  void Register(Models::PopupParamsPtr params);
  bool Restore(const std::string& contentType, std::any restoreArgs = {});
  // At once, past the wait list, the blacklist and the one-at-a-time rule.
  Models::PopupView* Open(const std::string& contentType,
                          Models::NavigationType navigationType = Models::NavigationType::Queue);
  void Close(const std::string& contentType);
  void Close() override;
  void CloseNow(const std::string& contentType);
  void CloseNow();
  void CloseButtonClicked();
  Models::PopupView* GetPopupView(const std::string& contentType);
  void EmptyQueue() { _waitList.Clear(); }
  bool ExistsInQueue(const std::string& contentType) const;
  bool IsQueueStackEmpty() const { return _waitList.Count() == 0; }
  const Models::StackQueue<ViewInfo>& WaitList() const { return _waitList; }
  Models::PopupView* ActivePopupView() const { return dynamic_cast<Models::PopupView*>(ActiveView()); }
  int CurrentOrder() const { return _parentOrder + 5; }

  bool IsBlacklisted(const Models::PopupParams* params);
  bool ShouldOpen(bool shouldRegisterForPanelOpen);

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  void ContentClosed(bool isSuccess) override;

 private:
  void ReadBlacklist(const nlohmann::json& raw, engine::FieldReader& fields);
  static engine::Routine OpenFromQueue(engine::Ref<PopupManager> manager, bool skipAnimations);
  static const std::string& ListRoutineKey();
  void StartListRoutine(bool skipAnimations);
  void StopListRoutine();
  void WaitForNextPanel();
  void WaitForPanelAnimations(Models::ContentBase& panel);
  void DropPanelWaits();
  Models::PopupView* OpenEntry(const ViewInfo& info);
  std::string ActivePanelContentType() const;

  Models::StackQueue<ViewInfo> _waitList;
  engine::Event<> _incomingPopupScreen;
  engine::Event<> _allPopupsClosed;
  TarvoLog::TavLog _popupLog{"PopupManager", TarvoLog::DebugLevels::Info};
  int _parentOrder = 0;
  bool _listRoutineStopped = false;  // set when the open test stopped the running list routine
  // One-shot waits on other components, held as references that expire with them.
  engine::Ref<Models::ContentManagerBase> _panelManager;
  engine::HandlerId _nextPanelOpening = 0;
  engine::Ref<Models::ContentBase> _animatingPanel;
  engine::HandlerId _panelAnimationsFinished = 0;
};

}  // namespace TarvoNavigation
