/*
 * Builds popup parameters, formats them for the log and compares them through the base type.
 */
#include "navigation/models/PopupParams.h"

#include <typeinfo>

namespace TarvoNavigation::Models {

PopupParams::PopupParams(std::string contentType, Models::NavigationType navigationType, bool forceShow,
                         bool /*showBackgroundImage*/)
    : ContentParams(std::move(contentType)), NavigationType(navigationType), ForceShow(forceShow) {}

std::string PopupParams::ToString() const {
  return "PopupParams(" + ContentType + (NavigationType == Models::NavigationType::Stack ? ", Stack" : ", Queue") +
         (ForceShow ? ", forced)" : ")");
}

bool PopupParams::Equals(const ContentParams* other) const {
  if (other == this) return true;
  // Matching run-time classes make the cast below valid. Parameters of a subclass therefore never
  // equal plain PopupParams, even when the shared fields match.
  if (other == nullptr || typeid(*other) != typeid(*this)) return false;
  return *this == static_cast<const PopupParams&>(*other);
}

}  // namespace TarvoNavigation::Models
