#pragma once
// navigation/models/ContentParams.h — what to show and whom to tell when it has opened or closed.
//
// Parameter objects are created by the caller and shared with the view, which keeps the last
// ones it was opened with (a restore reopens with them), hence shared ownership.
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace TarvoNavigation::Models {

class ContentParams {
 public:
  ContentParams() = default;
  explicit ContentParams(std::string contentType) : ContentType(std::move(contentType)) {}
  virtual ~ContentParams() = default;

  // A readable form for log lines: the class name and the content type.
  virtual std::string ToString() const { return "ContentParams(" + ContentType + ")"; }

  std::string ContentType;                  // which content to show
  std::function<void(bool)> CloseCallback;  // once, after the content closed, with its success flag
  std::function<void()> OpenCallback;       // once, after the content opened

 protected:
  ContentParams(const ContentParams&) = default;
  ContentParams& operator=(const ContentParams&) = default;
};

using ContentParamsPtr = std::shared_ptr<ContentParams>;

}  // namespace TarvoNavigation::Models
