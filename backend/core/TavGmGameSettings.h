#pragma once
// backend/core/TavGmGameSettings.h — the game settings the backend returns at initialization.
//
// The client starts with a local record built from the controller's editor values; the
// "gameSettings" text of the initialize answer is read into a second record (FromJson) and laid
// over the local one with CopyFrom. The JSON keys are the field names below.
//
// Text values are "null" until set: CopyFrom copies a text only when the server sent one, so a
// missing key never blanks a local value. The accessors read null as "".
#include <optional>
#include <string>
#include <string_view>

#include "backend/core/TavGmJson.h"

namespace TarvoGM {

class TavGmGameSettings {
 public:
  TavGmGameSettings() = default;
  TavGmGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool subscriptionEnabled,
                    bool persistentProgressEnabled);

  // Reads a record from the server's "gameSettings" object. Absent keys keep the defaults; a key
  // of the wrong type is logged and also keeps its default. std::nullopt (reason in *error) when
  // the text is not a JSON object.
  static std::optional<TavGmGameSettings> FromJson(std::string_view text, std::string* error = nullptr);
  static TavGmGameSettings FromJsonObject(const JsonDictionary& object);

  // Overlays the server's values: texts only when sent, the minimum version only when not 0,
  // the switches always, PersistentProgressEnabled never (it stays the controller's choice).
  void CopyFrom(const TavGmGameSettings& other);

  std::string AdjustFirstOpenEventToken() const { return adjustFirstOpenEvent.value_or(""); }
  std::string AdjustFirstLevelCompletedEvent() const { return adjustFirstLevelCompletedEvent.value_or(""); }
  std::string AdjustInterstitialAttemptEvent() const { return adjustInterstitialAttemptEvent.value_or(""); }
  std::string AdjustInterstitialShowEvent() const { return adjustInterstitialShowEvent.value_or(""); }
  std::string AdjustRewardedShowEvent() const { return adjustRewardedShowEvent.value_or(""); }
  std::string AdjustPaymentInitEventToken() const { return adjustPaymentInitEvent.value_or(""); }
  std::string AdjustGiftEventToken() const { return adjustGiftEvent.value_or(""); }
  float MinClientVersion() const { return minClientVersion; }
  std::string AppStoreId() const { return appStoreId.value_or(""); }
  bool TrackProgress() const { return trackProgress; }
  bool PushEnabled() const { return pushEnabled; }
  bool LiveTuneEnabled() const { return liveTuneEnabled; }
  bool SubscriptionEnabled() const { return subscriptionEnabled; }
  bool LeaderboardEnabled() const { return leaderboardEnabled; }
  bool LegacyMarketingEnabled() const { return legacyMarketingEnabled; }

  bool PersistentProgressEnabled = false;  // public like the record field it mirrors

 private:
  std::optional<std::string> adjustFirstOpenEvent;
  std::optional<std::string> adjustFirstLevelCompletedEvent;
  std::optional<std::string> adjustInterstitialAttemptEvent;
  std::optional<std::string> adjustInterstitialShowEvent;
  std::optional<std::string> adjustRewardedShowEvent;
  std::optional<std::string> adjustPaymentInitEvent;
  std::optional<std::string> adjustGiftEvent;
  float minClientVersion = 0.0f;
  std::optional<std::string> appStoreId;
  bool trackProgress = false;
  bool pushEnabled = false;
  bool liveTuneEnabled = false;
  bool subscriptionEnabled = false;
  bool leaderboardEnabled = false;
  bool legacyMarketingEnabled = false;
};

}  // namespace TarvoGM
