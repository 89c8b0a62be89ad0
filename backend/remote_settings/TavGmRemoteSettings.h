#pragma once
// backend/remote_settings/TavGmRemoteSettings.h — remote settings from the GM backend.
//
// The set arrives as the "settings" text of the initialize answer (a JSON object as text). Each
// set taken from the backend is also kept, exactly as received, in the settings store under
// "settings", so a start without a connection still has the last one:
//   - backend answers: its set replaces the held one and the stored copy;
//   - the first attempt waits for a connection or fails: the stored copy is taken (received =
//     true), or, with nothing stored, the provider becomes usable with no set (received = false);
//     the backend's set still replaces it when the backend answers later.
//
// Design decisions (answers the backend may give that carry no usable set):
//  - An answer without "settings" counts as a set with no keys: the provider becomes usable, so
//    the game can start, and every variable keeps its current value. The stored copy stays.
//  - A "settings" text that is not a JSON object is logged and handled the same way; it is never
//    stored, so the last good copy survives for the next offline start.
//  - A stored copy that no longer reads as a JSON object is logged and treated as no copy; it is
//    left in the store for the next backend answer to replace.
#include <string>
#include <string_view>

#include "backend/core/TavGm.h"
#include "backend/remote_settings/TavRemoteSettingsProvider.h"
#include "engine/core/Event.h"

namespace TarvoGM::RemoteSettings {

class TavGmRemoteSettings : public TavRemoteSettingsProvider {
 public:
  static constexpr std::string_view SettingsKey = "settings";  // response key and stored key alike

  // Subscribes to the backend client's initialization and status events.
  TavGmRemoteSettings();

  // TavGm::RemoteSettings(), after installing this class as its factory when no other provider
  // factory is installed yet. Remote variables reach their provider this way.
  static TavRemoteSettingsProviderPtr Provider();
  ~TavGmRemoteSettings() override;

  // The offline fallback, for when registration will not even be tried (the client refused to
  // start it): takes the stored copy, or none, at once. Only the first fallback counts.
  void FallBackToStoredCopy();

  // The held settings (an empty object until a set is taken). One set for the whole process.
  static const JsonDictionary& RemoteSettings();

  bool HasKey(const std::string& key) override;
  int GetInt(const std::string& key, int defaultValue) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  std::string GetString(const std::string& key, std::string defaultValue) override;
  JsonDictionary GetObject(const std::string& key, const JsonDictionary& defaultValue) override;

 protected:
  std::optional<JsonValue> ArrayValue(const std::string& key) override;

 private:
  void OnGmInitialized(const JsonDictionary& parameters);
  void OnGmStatusChanged(TavGm::InitializationStatus status);
  void TakeStoredCopy();
  bool IsReadable();  // a set is held; logs the error otherwise
  const JsonValue* Find(const std::string& key) const;

  engine::Connection _gmInitialized;
  engine::Connection _gmStatusChanged;
};

}  // namespace TarvoGM::RemoteSettings
