#pragma once
#include "engine/core/Event.h"

namespace TarvoNavigation::Models {

// A panel view whose own animations must finish before a popup may open over it.
class IPanelAnimationsHandler {
 public:
  virtual ~IPanelAnimationsHandler() = default;
  virtual engine::Event<bool>& AllAnimationsFinished() = 0;
  virtual bool IsAnimationsFinished() const = 0;
};

}  // namespace TarvoNavigation::Models
