#pragma once
// backend/remote_settings/RemoteVariable.h — a named setting with a built-in default that the
// backend can change without a new build.
//
// A variable holds its default until a settings set arrives, then takes the remote value on each
// receipt that carries its key (ValueUpdated is raised each time). Declaring one creates the
// process-wide provider (TavGm::RemoteSettings) if it does not exist yet. A variable with an empty
// key never changes.
//
// Variables are not copyable: each one stays subscribed to the provider until it is destroyed.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM::RemoteSettings {

class TavRemoteSettingsProvider;

class RemoteVariable {
 public:
  virtual ~RemoteVariable();
  RemoteVariable(const RemoteVariable&) = delete;
  RemoteVariable& operator=(const RemoteVariable&) = delete;

  engine::Event<>& ValueUpdated() { return _valueUpdated; }
  bool IsUpdated() const { return _isUpdated; }
  const std::string& RemoteKey() const { return _remoteKey; }

  virtual std::string ConvertToString() const = 0;
  virtual void UpdateValue() = 0;

  operator std::string() const { return ConvertToString(); }
  std::string ToString() const { return ConvertToString(); }

 protected:
  explicit RemoteVariable(std::string remoteKey);

  // Called by the concrete constructor, once the value can be read: takes the remote value now if
  // settings are already held, and on every later receipt.
  void Listen();
  // The provider when it holds a set that has the key; logs a missing key.
  TavRemoteSettingsProvider* ReadableProvider() const;
  void MarkUpdated();

  TarvoLog::TavLog _log{"RemoteVariable", TarvoLog::DebugLevels::Info};

 private:
  engine::Event<> _valueUpdated;
  std::string _remoteKey;
  bool _isUpdated = false;
  // Variables may be static and outlive the provider: it is read only while it still lives.
  TavRemoteSettingsProvider* _provider = nullptr;
  engine::AliveToken _providerAlive;
  engine::Connection _received;
};

// The typed part shared by RemoteInt, RemoteBool, RemoteString and RemoteFloat.
template <class T>
class RemoteValue : public RemoteVariable {
 public:
  operator T() const { return _value; }
  const T& Value() const { return _value; }
  const T& Default() const { return _defaultValue; }

 protected:
  RemoteValue(std::string remoteKey, T defaultValue)
      : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {}

  T _defaultValue;
  T _value;
};

}  // namespace TarvoGM::RemoteSettings
