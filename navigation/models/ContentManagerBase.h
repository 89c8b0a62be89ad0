#pragma once
// navigation/models/ContentManagerBase.h — what the panel, popup and overlay managers share: the
// content definitions (content type -> pre-placed view), the active content and the events.
//
// Opening is two steps: Initialize() makes the view the active content and listens to it; the
// concrete manager then opens the view its own way. The view's Opened and Closed come back as
// ContentOpened() and ContentClosed().
//
// JSON: { "type": "PanelManager", "contentTypes": ["LoadingPanel"], "views": ["@loading"] }
//       (the "Default" variation as two parallel lists; others are added at run time with AddDefinition)
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/SerializableDictionary.h"
#include "navigation/models/ContentBase.h"
#include "navigation/models/ContentParams.h"

namespace TarvoNavigation::Models {

class ContentManagerBase : public engine::Component {
 public:
  using ContentDefinitionDictionary = TarvoUtils::SerializableDictionary<std::string, engine::Ref<ContentBase>>;
  using UiVariationsDictionary = TarvoUtils::SerializableDictionary<std::string, ContentDefinitionDictionary>;
  static constexpr const char* DefaultVariation = "Default";

  ContentManagerBase();

  UiVariationsDictionary Variations;
  // The "Default" variation.
  ContentDefinitionDictionary& Definitions();

  const ContentParamsPtr& ActiveParams() const { return _activeParams; }
  ContentBase* ActiveView() const { return _activeView.Get(); }

  // Every event carries the content type.
  engine::Event<std::string>& Opening() { return _opening; }
  engine::Event<std::string>& Opened() { return _opened; }
  engine::Event<std::string>& Closing() { return _closing; }
  engine::Event<std::string>& Closed() { return _closed; }
  engine::Event<std::string>& ActiveViewChanged() { return _activeViewChanged; }

  template <class T>
  T* GetDefinition() {
    auto type = _typeMap.find(std::type_index(typeid(T)));
    if (type == _typeMap.end()) return nullptr;
    const engine::Ref<ContentBase>* view = Definitions().Find(type->second);
    return view == nullptr ? nullptr : dynamic_cast<T*>(view->Get());
  }
  ContentBase* GetDefinition(const std::string& contentType);
  void AddDefinition(const std::string& contentType, ContentBase& content,
                     const std::string& variation = DefaultVariation);

  virtual ContentBase* Initialize(ContentParamsPtr params);
  virtual void Close();
  void CloseAndDo(std::function<void()> onClosed);
  bool CompareActiveContentType(const std::string& contentType) const;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void ContentOpened();
  virtual void ContentClosed(bool isSuccess);

  TarvoLog::TavLog _log{"ContentManagerBase", TarvoLog::DebugLevels::Info};

 private:
  struct Subscription {
    engine::Ref<ContentBase> view;
    engine::HandlerId opened = 0;
    engine::HandlerId closed = 0;
  };
  // Authored references resolve only after the whole scene file has built, so the authored
  // lists are moved into Variations on first use.
  void AdoptAuthoredDefinitions();
  void ListenTo(ContentBase& view);
  Subscription* FindSubscription(const ContentBase* view);
  void DropSubscription(const ContentBase* view);

  ContentParamsPtr _activeParams;
  engine::Ref<ContentBase> _activeView;
  std::vector<Subscription> _subscriptions;
  std::unordered_map<std::type_index, std::string> _typeMap;
  std::vector<std::string> _authoredTypes;
  std::vector<engine::Ref<ContentBase>> _authoredViews;
  std::function<void()> _afterClose;
  engine::Event<std::string> _opening, _opened, _closing, _closed, _activeViewChanged;
};

}  // namespace TarvoNavigation::Models
