/*
 * Gives each shared key a compile-time constant, so that code refers to a checked name while the
 * string beside it is what identifies the stat.
 */
#pragma once
// game/stats/StatKeys.h — key names the store reserves for features shared across games (VIP, ads,
// push, rating, A/B tests). A game defines stats under them only for the feature they name.
#include <string_view>

namespace VelStats {

// The text, not the constant's name, finds a saved entry. Renaming a constant leaves saves intact;
// changing its text makes the store look under a new key, where the old value is not found and the
// default applies.
class StatKeys {
 public:
  static constexpr std::string_view IsVip = "IsVip";
  // The text differs from the constant's name: look for FirstSession, not IsFirstSession, among
  // the saved entries.
  static constexpr std::string_view IsFirstSession = "FirstSession";
  static constexpr std::string_view IsAdsActive = "Ads";
  static constexpr std::string_view InitialLaunchTime = "InitialLaunchTime";
  static constexpr std::string_view SubscriptionEndDate = "SubsEndDate";
  static constexpr std::string_view LastActiveAt = "LastActiveAt";
  static constexpr std::string_view TotalPlayCount = "TotalPlayCount";
  static constexpr std::string_view TotalInterstitialCount = "TotalInterstitialCount";
  static constexpr std::string_view AdjustIdUpdated = "AdjustIdUpdated";
  static constexpr std::string_view GameStart = "GameStart";
  static constexpr std::string_view PushRegistered = "PushRegistered";
  static constexpr std::string_view PushSubscribed = "PushSubscribed";
  static constexpr std::string_view PushAsked = "PushAsked";
  static constexpr std::string_view PushToken = "PushToken";
  static constexpr std::string_view OneSignalId = "OneSignalId";
  static constexpr std::string_view PushTokenSent = "PushTokenSent";
  static constexpr std::string_view UnclaimedRewards = "UnclaimedRewards";
  static constexpr std::string_view ReceiptPrefKey = "Receipt";
  static constexpr std::string_view AdjustIdKey = "AdjustId";
  static constexpr std::string_view RateUsGiftExpireKey = "RateUsGift";
  static constexpr std::string_view AbTestId = "AbTestId";
  static constexpr std::string_view AbTestGroup = "AbTestGroup";
  static constexpr std::string_view RateUsShown = "RateUsShown";
  // Same text as Vibration in Game::Scripts::StatKeys, so both constants lead to one entry.
  static constexpr std::string_view Vibration = "Vibration";
};

}  // namespace VelStats
