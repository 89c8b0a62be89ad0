#pragma once
// backend/core/TavGmConfig.h — what the client tells the backend about this game and this device.
//
// Most values live in the engine's settings store under keys that begin with "gm" and are read
// and written there on every access; nothing is cached in the object, so two configs (or a config
// and the debug console) never disagree. A flag is stored as an integer, 1 for true.
//
// Dates ("gmInitialLaunchTime", "gmLastActiveAt") are stored as the British long date form,
// "18 December 2020", with no time of day; a text that does not read back as a date reads as
// device UTC now.
//
// The secret key is kept here only to be sent in the request form; it is never written to a log
// line or an error message.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Lifetime.h"
#include "engine/core/Signal.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/DateTime.h"

namespace TarvoGM {

class TavGmConfig {
 public:
  // The platform's answer to the advertising-id request: (id, tracking enabled, error text).
  using AdvertisingIdCallback = std::function<void(const std::string&, bool, const std::string&)>;
  // Asks the platform for the advertising id and answers through the callback, now or later.
  using AdvertisingIdSource = std::function<void(AdvertisingIdCallback)>;

  static constexpr std::string_view TrackingRefusedId = "00000000-0000-0000-0000-000000000000";

  TavGmConfig(int gameId, std::string secretKey);
  TavGmConfig(const TavGmConfig&) = delete;
  TavGmConfig& operator=(const TavGmConfig&) = delete;
  ~TavGmConfig();

  // Raised when a usable advertising id has arrived.
  static engine::Sink<> AdvertisingIdReceived();
  // Replaces the platform's advertising-id request (a desktop has none: by default it answers at
  // once with no id). Tests and platform layers install theirs; an empty function restores it.
  static void SetAdvertisingIdSource(AdvertisingIdSource source);

  int GameId() const { return _gameId; }
  const std::string& SecretKey() const { return _secretKey; }
  bool IsAdvertisingIdReceived = false;  // the platform answered the advertising-id request
  const std::string& DeviceId() const { return _deviceId; }
  const std::string& DeviceModel() const { return _deviceModel; }
  const std::string& DeviceOs() const { return _deviceOs; }
  const std::string& Language() const { return _language; }
  bool IsFirstSession() const { return _isFirstSession; }
  int AbTestId() const { return _abTestId; }
  void SetAbTestId(int value) { _abTestId = value; }
  int AbTestGroup() const { return _abTestGroup; }
  void SetAbTestGroup(int value) { _abTestGroup = value; }

  int PlatformId() const;  // 1 iOS, 2 Android, TavGm::SimulatePlatform() elsewhere
  std::uint8_t Environment() const { return 3; }
  float ClientVersion() const;  // the application version as a number, see the .cpp
  int UserAge() const;          // whole days since the stored initial launch date

  // Persisted values; "" stands for "not stored".
  std::string ConversionData() const;
  void SetConversionData(std::string_view value);
  std::string RefSource() const;
  void SetRefSource(std::string_view value);
  std::string RefCampaign() const;
  void SetRefCampaign(std::string_view value);
  std::string RefAdGroup() const;
  void SetRefAdGroup(std::string_view value);
  std::string RefCreative() const;
  void SetRefCreative(std::string_view value);
  TarvoUtils::DateTime LastActiveAt() const;
  void SetLastActiveAt(const TarvoUtils::DateTime& value);
  bool IsAttributionUpdated() const;
  void SetIsAttributionUpdated(bool value);
  std::string PushToken() const;
  void SetPushToken(std::string_view value);
  bool IsPushTokenSent() const;
  void SetIsPushTokenSent(bool value);
  std::string SavedDeviceId() const;
  void SetSavedDeviceId(std::string_view value);
  bool IsAdvertisingIdUpdated() const;
  void SetIsAdvertisingIdUpdated(bool value);
  std::string AdvertisingId() const;
  void SetAdvertisingId(std::string_view value);

  // RefSource, or "Organic" when no attribution arrived.
  std::string GetNonEmptyRefSource() const;

  // The platform's answer to the advertising-id request (public so platform layers can call it).
  void OnAdvertisingIdReceived(const std::string& id, bool trackingEnabled, const std::string& error);

  // The date text form used for the stored dates, and its reader (std::nullopt when unreadable).
  static std::string FormatStoredDate(const TarvoUtils::DateTime& value);
  static std::optional<TarvoUtils::DateTime> ParseStoredDate(std::string_view text);

 private:
  TarvoUtils::DateTime InitialLaunchTime() const;
  void SetInitialLaunchTime(const TarvoUtils::DateTime& value);

  TarvoLog::TavLog _log;
  int _gameId = 0;
  std::string _secretKey;
  std::string _deviceId;
  std::string _deviceModel;
  std::string _deviceOs;
  std::string _language;
  bool _isFirstSession = false;
  int _abTestId = 0;
  int _abTestGroup = 0;
  engine::Lifetime _lifetime;  // lets a late advertising-id answer see that the config is gone
};

}  // namespace TarvoGM
