#pragma once
// navigation/models/PopupParams.h — a popup request. Two requests for the same content type are
// equal, whatever their navigation type: the popup wait list relies on that.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "navigation/models/ContentParams.h"
#include "navigation/models/NavigationType.h"

namespace TarvoNavigation::Models {

class PopupParams : public ContentParams {
 public:
  PopupParams() = default;
  // showBackgroundImage is accepted for callers' convenience and not kept: the dimming is
  // decided by the popup manager's list of transparent popups.
  explicit PopupParams(std::string contentType, Models::NavigationType navigationType = Models::NavigationType::Queue,
                       bool forceShow = false, bool showBackgroundImage = true);

  std::string ToString() const override;

  // Same object, or equal content types. Equals() also asks for the same run-time class, as a
  // comparison of untyped objects does.
  friend bool operator==(const PopupParams& a, const PopupParams& b) {
    return &a == &b || a.ContentType == b.ContentType;
  }
  bool Equals(const ContentParams* other) const;
  std::size_t GetHashCode() const { return std::hash<std::string>{}(ContentType); }

  Models::NavigationType NavigationType = Models::NavigationType::Queue;  // the popup manager may change it
  bool ForceShow = false;  // may open although the current panel blacklists it
  int SortingOrder = 0;    // set by the popup manager on opening: its own drawing order + 5
};

using PopupParamsPtr = std::shared_ptr<PopupParams>;

}  // namespace TarvoNavigation::Models
