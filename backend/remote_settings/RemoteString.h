#pragma once
// backend/remote_settings/RemoteString.h — a remote setting of type string.
#include <string>

#include "backend/remote_settings/RemoteVariable.h"

namespace TarvoGM::RemoteSettings {

class RemoteString final : public RemoteValue<std::string> {
 public:
  RemoteString(std::string remoteKey, std::string defaultValue);
  ~RemoteString() override;

  std::string ConvertToString() const override;
  void UpdateValue() override;
};

}  // namespace TarvoGM::RemoteSettings
