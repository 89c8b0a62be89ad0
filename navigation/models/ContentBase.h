#pragma once
// navigation/models/ContentBase.h — the base of every panel, popup and overlay view.
//
// A view is a pre-placed, hidden scene object. Its manager opens it by handing it parameters;
// the view activates itself, animates in, and reports Opened; closing is the reverse and ends
// with Closed(IsSuccess) followed by the parameters' CloseCallback.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "navigation/models/ContentParams.h"

namespace TarvoNavigation::Models {

class ContentBase : public engine::Component {
 public:
  std::string ContentType;                  // from the parameters of the last opening
  std::function<void(bool)> CloseCallback;  // copied from the parameters
  std::function<void()> OpenCallback;       // copied from the parameters

  // The parameters of the last opening; they stay after closing.
  const ContentParamsPtr& Params() const { return _params; }

  engine::Event<>& Opening() { return _opening; }
  engine::Event<>& Opened() { return _opened; }
  engine::Event<bool>& Closed() { return _closed; }

  virtual void Open(ContentParamsPtr params);
  virtual void Close();
  virtual void OnOpened();
  virtual void OnClosed();

 protected:
  void Initialize(ContentParamsPtr params);
  void Activate();

  bool IsSuccess = false;  // reported on closing; subclasses set it

 private:
  ContentParamsPtr _params;
  engine::Event<> _opening;
  engine::Event<> _opened;
  engine::Event<bool> _closed;
  // A subclass closing path and its manager may both report the closing; the callback is promised
  // once per opening, so the second report is dropped.
  bool _closeReported = true;
};

}  // namespace TarvoNavigation::Models
