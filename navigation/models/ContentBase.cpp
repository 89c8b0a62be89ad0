/*
 * Carries a view through one opening: parameters and callbacks are stored, the object is
 * activated, and Opened and Closed are each followed by the matching callback.
 */
#include "navigation/models/ContentBase.h"

#include "engine/core/GameObject.h"

namespace TarvoNavigation::Models {

void ContentBase::Initialize(ContentParamsPtr params) {
  _closeReported = false;
  _params = std::move(params);
  if (!_params) return;
  OpenCallback = _params->OpenCallback;
  CloseCallback = _params->CloseCallback;
  ContentType = _params->ContentType;
}

void ContentBase::Activate() {
  _closeReported = false;
  GetGameObject().SetActive(true);
  _opening.Raise();
}

void ContentBase::Open(ContentParamsPtr params) {
  Initialize(std::move(params));
  Activate();
}

void ContentBase::Close() { GetGameObject().SetActive(false); }

void ContentBase::OnOpened() {
  _opened.Raise();
  // A copy: the callback may open this view again, which replaces the stored one.
  if (auto callback = OpenCallback) callback();
}

void ContentBase::OnClosed() {
  if (_closeReported) return;
  // Set before anything is raised, so a handler that calls OnClosed() again returns early. The
  // flag is copied so that event and callback report the same result.
  _closeReported = true;
  const bool success = IsSuccess;
  _closed.Raise(success);
  if (auto callback = CloseCallback) callback(success);
}

}  // namespace TarvoNavigation::Models
