#pragma once
// backend/remote_settings/RemoteFloat.h — a remote setting of type float.
#include <string>

#include "backend/remote_settings/RemoteVariable.h"

namespace TarvoGM::RemoteSettings {

class RemoteFloat final : public RemoteValue<float> {
 public:
  RemoteFloat(std::string remoteKey, float defaultValue);
  ~RemoteFloat() override;

  std::string ConvertToString() const override;
  void UpdateValue() override;
};

}  // namespace TarvoGM::RemoteSettings
