/*
 * Keeps the table from content type to view and tracks the one active view from Initialize() to
 * its Closed report. Initialize() looks the view up, makes it active and subscribes to it; the
 * view's reports then arrive in ContentOpened() and ContentClosed(), which pass them on as events
 * carrying the content type. Close() only announces the wish to close, and the active view is
 * cleared when the view itself reports Closed. CloseAndDo() builds on that report to run an action
 * afterwards.
 */
#include "navigation/models/ContentManagerBase.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "foundation/routines/CoroutineController.h"

namespace TarvoNavigation::Models {

ContentManagerBase::ContentManagerBase() { Variations.Add(DefaultVariation, ContentDefinitionDictionary{}); }

void ContentManagerBase::ReadFields(engine::FieldReader& fields) {
  fields.Field("contentTypes", _authoredTypes);
  fields.RefList("views", _authoredViews);
  // The lists are paired by position, type i with view i, and AdoptAuthoredDefinitions() indexes
  // the views by the length of the type list.
  if (_authoredTypes.size() != _authoredViews.size()) fields.Fail("views", "needs one view per content type");
}

void ContentManagerBase::AdoptAuthoredDefinitions() {
  if (_authoredTypes.empty()) return;
  ContentDefinitionDictionary& defaults = Variations[DefaultVariation];
  // Assignment lets a later entry replace an earlier one of the same type, whereas AddDefinition()
  // refuses a duplicate. Clearing the lists afterwards makes further calls return at once, so
  // later changes to Variations are not overwritten.
  for (std::size_t i = 0; i < _authoredTypes.size(); ++i) defaults[_authoredTypes[i]] = _authoredViews[i];
  _authoredTypes.clear();
  _authoredViews.clear();
}

ContentManagerBase::ContentDefinitionDictionary& ContentManagerBase::Definitions() {
  AdoptAuthoredDefinitions();
  // The constructor adds this variation, but Variations is public, so it may have been removed
  // since.
  if (!Variations.ContainsKey(DefaultVariation)) {
    _log.Error(std::string("Variation ") + DefaultVariation + " definitions does not exist. Fallback to Default.");
    Variations.Add(DefaultVariation, ContentDefinitionDictionary{});
  }
  return Variations[DefaultVariation];
}

ContentBase* ContentManagerBase::GetDefinition(const std::string& contentType) {
  const engine::Ref<ContentBase>* view = Definitions().Find(contentType);
  return view == nullptr ? nullptr : view->Get();
}

void ContentManagerBase::Awake() { AdoptAuthoredDefinitions(); }

void ContentManagerBase::Start() {
  for (const auto& [contentType, view] : Definitions()) {
    if (!view) continue;
    // typeid on a reference to a polymorphic object yields its run-time class, so the map is keyed
    // by the concrete view class that GetDefinition<T>() asks for.
    const ContentBase& definition = *view;
    const std::type_index type(typeid(definition));
    // A view class serves one content type; a second definition of the same class keeps the first,
    // so GetDefinition<T>() stays predictable.
    if (!_typeMap.emplace(type, contentType).second)
      _log.Warning(contentType + " uses a view class that serves " + _typeMap.at(type) + " already.");
  }
}

void ContentManagerBase::AddDefinition(const std::string& contentType, ContentBase& content,
                                       const std::string& variation) {
  AdoptAuthoredDefinitions();
  if (!Variations.ContainsKey(variation)) {
    _log.Warning("Variation " + variation + " does not exist. Adding new.");
    Variations.Add(variation, ContentDefinitionDictionary{});
  }
  ContentDefinitionDictionary& definitions = Variations[variation];
  if (definitions.ContainsKey(contentType)) {
    _log.Error(contentType + " alreadys EXISTS in definitions!");
    return;
  }
  definitions.Add(contentType, engine::Ref<ContentBase>(&content));
}

ContentBase* ContentManagerBase::Initialize(ContentParamsPtr params) {
  if (!params) {
    _log.Error("Content Params could NOT be found!");
    return nullptr;
  }
  ContentBase* view = GetDefinition(params->ContentType);
  if (view == nullptr) {
    _log.Error("Content Definition could NOT be found!");
    return nullptr;
  }
  // Copied because params is moved from below. Opening is raised while the previous content is
  // still the active one; ActiveViewChanged follows once both view and parameters are replaced.
  const std::string contentType = params->ContentType;
  _opening.Raise(contentType);
  _activeParams = std::move(params);
  _activeView = view;
  _activeViewChanged.Raise(contentType);
  ListenTo(*view);
  return view;
}

void ContentManagerBase::ListenTo(ContentBase& view) {
  DropSubscription(&view);  // a view opened again must not report twice
  // The handlers hold a reference that is tested on each call, not a bare this, because a view can
  // outlive its manager.
  engine::Ref<ContentManagerBase> self(this);
  Subscription subscription;
  subscription.view = &view;
  subscription.opened = view.Opened().Subscribe([self] {
    if (self) self->ContentOpened();
  });
  subscription.closed = view.Closed().Subscribe([self](bool isSuccess) {
    if (self) self->ContentClosed(isSuccess);
  });
  _subscriptions.push_back(std::move(subscription));
}

ContentManagerBase::Subscription* ContentManagerBase::FindSubscription(const ContentBase* view) {
  for (auto& subscription : _subscriptions)
    if (subscription.view.Get() == view) return &subscription;
  return nullptr;
}

void ContentManagerBase::DropSubscription(const ContentBase* view) {
  Subscription* subscription = FindSubscription(view);
  if (subscription == nullptr) return;
  // Unsubscribing comes before the erase, which invalidates the pointer. The erase also sweeps out
  // entries whose view has been destroyed.
  if (ContentBase* live = subscription->view.Get()) {
    if (subscription->opened != 0) live->Opened().Unsubscribe(subscription->opened);
    if (subscription->closed != 0) live->Closed().Unsubscribe(subscription->closed);
  }
  std::erase_if(_subscriptions, [view](const Subscription& s) { return s.view.Get() == view || !s.view; });
}

void ContentManagerBase::ContentOpened() {
  ContentBase* view = ActiveView();
  if (view == nullptr) {
    _log.Error("ActiveView is NULL!");
    return;
  }
  // Only the first Opened report of an opening is passed on. Zero marks the id as released, so
  // later cleanup skips it, while the Closed subscription stays in place.
  if (Subscription* subscription = FindSubscription(view); subscription != nullptr && subscription->opened != 0) {
    view->Opened().Unsubscribe(subscription->opened);
    subscription->opened = 0;
  }
  const std::string contentType = _activeParams ? _activeParams->ContentType : view->ContentType;
  _opened.Raise(contentType);
  _log.Info("Content Opened: " + contentType);
}

void ContentManagerBase::ContentClosed(bool /*isSuccess*/) {
  ContentBase* view = ActiveView();
  if (view == nullptr) {
    _log.Error("ActiveView is NULL!");
    return;
  }
  // The subscription and the active content are cleared before Closed is raised, so a handler sees
  // no active view and can initialize the next content without it being wiped here.
  DropSubscription(view);
  const std::string contentType = _activeParams ? _activeParams->ContentType : view->ContentType;
  _activeView = nullptr;
  _activeParams = nullptr;
  _closed.Raise(contentType);
}

void ContentManagerBase::Close() {
  if (ContentBase* view = ActiveView(); view != nullptr && _closing.HasHandlers()) _closing.Raise(view->ContentType);
}

// With no active content the action runs immediately, inside this call. Otherwise it waits in a
// single slot, so a second call with an action before the close replaces the first one.
void ContentManagerBase::CloseAndDo(std::function<void()> onClosed) {
  if (ActiveView() == nullptr) {
    if (onClosed) onClosed();
    return;
  }
  if (onClosed) _afterClose = std::move(onClosed);
  engine::Ref<ContentManagerBase> self(this);
  // The id is known only after Subscribe() returns, so the handler reads it through shared storage
  // in order to remove itself.
  auto handler = std::make_shared<engine::HandlerId>(0);
  *handler = _closed.Subscribe([self, handler](const std::string&) {
    if (!self) return;
    self->_closed.Unsubscribe(*handler);
    // The manager may be destroyed during the delay, hence the second check of self. The slot is
    // emptied before the action runs, so the action may call CloseAndDo() again.
    TarvoCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
      if (!self || !self->_afterClose) return;
      auto action = std::exchange(self->_afterClose, nullptr);
      action();
    });
  });
  // Comes after subscribing, because a view that closes without animation can report Closed before
  // Close() returns.
  Close();
}

bool ContentManagerBase::CompareActiveContentType(const std::string& contentType) const {
  const ContentBase* view = ActiveView();
  return view != nullptr && view->ContentType == contentType;
}

void ContentManagerBase::OnDestroy() {
  for (auto& subscription : _subscriptions) {
    if (ContentBase* live = subscription.view.Get()) {
      if (subscription.opened != 0) live->Opened().Unsubscribe(subscription.opened);
      if (subscription.closed != 0) live->Closed().Unsubscribe(subscription.closed);
    }
  }
  _subscriptions.clear();
}

}  // namespace TarvoNavigation::Models
