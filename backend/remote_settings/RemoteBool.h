#pragma once
// backend/remote_settings/RemoteBool.h — a remote setting of type bool.
#include <string>

#include "backend/remote_settings/RemoteVariable.h"

namespace TarvoGM::RemoteSettings {

class RemoteBool final : public RemoteValue<bool> {
 public:
  RemoteBool(std::string remoteKey, bool defaultValue);
  ~RemoteBool() override;

  std::string ConvertToString() const override;
  void UpdateValue() override;
};

}  // namespace TarvoGM::RemoteSettings
