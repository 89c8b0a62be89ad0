#pragma once
#include <memory>
#include <string>

#include "navigation/models/ContentParams.h"

namespace TarvoNavigation::Models {

class PanelParams : public ContentParams {
 public:
  PanelParams() = default;
  explicit PanelParams(std::string contentType) : ContentParams(std::move(contentType)) {}

  // A member-wise copy of the same run-time class, so a panel can hand out its parameters
  // without letting the caller change the ones it keeps.
  virtual std::shared_ptr<PanelParams> CreateShallowCopy() const { return std::make_shared<PanelParams>(*this); }
  std::string ToString() const override { return "PanelParams(" + ContentType + ")"; }

  PanelParams(const PanelParams&) = default;
  PanelParams& operator=(const PanelParams&) = default;
};

using PanelParamsPtr = std::shared_ptr<PanelParams>;

}  // namespace TarvoNavigation::Models
