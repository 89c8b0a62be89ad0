#pragma once
// backend/remote_settings/RemoteInt.h — a remote setting of type int.
#include <string>

#include "backend/remote_settings/RemoteVariable.h"

namespace TarvoGM::RemoteSettings {

class RemoteInt final : public RemoteValue<int> {
 public:
  RemoteInt(std::string remoteKey, int defaultValue);
  ~RemoteInt() override;

  std::string ConvertToString() const override;
  void UpdateValue() override;
};

}  // namespace TarvoGM::RemoteSettings
