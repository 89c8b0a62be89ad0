/*
 * Checks the game settings sent by the server: reading them from JSON and laying them over a local
 * set. FromJson yields settings or an error text, and CopyFrom then merges by kind, so texts, the
 * minimum version, the switches and the persistent-progress choice each follow their own rule. A
 * field of the wrong type costs only that field, whereas a text that is not a JSON object is
 * refused whole.
 */
#include <gtest/gtest.h>

#include "backend/core/TavGmGameSettings.h"

namespace {

using TarvoGM::TavGmGameSettings;

// Uses EXPECT because an ASSERT cannot return from a function that yields a value. On a refused
// text it reports the error and hands back default settings, so the caller can carry on.
TavGmGameSettings Server(const char* json) {
  std::string error;
  auto settings = TavGmGameSettings::FromJson(json, &error);
  EXPECT_TRUE(settings) << json << ": " << error;
  return settings.value_or(TavGmGameSettings());
}

TEST(TavGmGameSettings, ReadsEveryFieldByItsName) {
  // Each text value is different, so two fields read from each other's key would be noticed. Names
  // are matched as written, including the capital P of the last one.
  TavGmGameSettings s = Server(R"({
    "adjustFirstOpenEvent": "fo", "adjustFirstLevelCompletedEvent": "lc", "adjustInterstitialAttemptEvent": "ia",
    "adjustInterstitialShowEvent": "is", "adjustRewardedShowEvent": "rs", "adjustPaymentInitEvent": "pi",
    "adjustGiftEvent": "gf", "minClientVersion": 1.5, "appStoreId": "com.x", "trackProgress": true,
    "pushEnabled": true, "liveTuneEnabled": true, "subscriptionEnabled": true, "leaderboardEnabled": true,
    "legacyMarketingEnabled": true, "PersistentProgressEnabled": true})");
  EXPECT_EQ(s.AdjustFirstOpenEventToken(), "fo");
  EXPECT_EQ(s.AdjustFirstLevelCompletedEvent(), "lc");
  EXPECT_EQ(s.AdjustInterstitialAttemptEvent(), "ia");
  EXPECT_EQ(s.AdjustInterstitialShowEvent(), "is");
  EXPECT_EQ(s.AdjustRewardedShowEvent(), "rs");
  EXPECT_EQ(s.AdjustPaymentInitEventToken(), "pi");
  EXPECT_EQ(s.AdjustGiftEventToken(), "gf");
  EXPECT_FLOAT_EQ(s.MinClientVersion(), 1.5f);
  EXPECT_EQ(s.AppStoreId(), "com.x");
  EXPECT_TRUE(s.TrackProgress() && s.PushEnabled() && s.LiveTuneEnabled() && s.SubscriptionEnabled() &&
              s.LeaderboardEnabled() && s.LegacyMarketingEnabled() && s.PersistentProgressEnabled);
}

TEST(TavGmGameSettings, CopyFromOverlaysOnlyWhatTheServerSent) {
  TavGmGameSettings local("local.store", /*legacyMarketingEnabled=*/true, /*subscriptionEnabled=*/true,
                          /*persistentProgressEnabled=*/true);
  TavGmGameSettings withVersion = Server(R"({"minClientVersion": 2.0})");
  // Puts a version of 2.0 in place first, so the next overlay can show that a sent 0 does not
  // replace it.
  local.CopyFrom(withVersion);
  ASSERT_FLOAT_EQ(local.MinClientVersion(), 2.0f);

  // No texts, a minimum version of 0, no switches: texts and version stay, switches turn off
  // (missing booleans read as false and are always copied), the persistent-progress choice stays.
  local.CopyFrom(Server(R"({"minClientVersion": 0, "PersistentProgressEnabled": false})"));
  EXPECT_EQ(local.AppStoreId(), "local.store");
  EXPECT_FLOAT_EQ(local.MinClientVersion(), 2.0f);
  EXPECT_FALSE(local.LiveTuneEnabled());
  EXPECT_FALSE(local.LegacyMarketingEnabled());
  EXPECT_FALSE(local.SubscriptionEnabled());
  EXPECT_TRUE(local.PersistentProgressEnabled);

  // A sent empty text is a value and replaces the local one.
  local.CopyFrom(Server(R"({"appStoreId": "", "liveTuneEnabled": true})"));
  EXPECT_EQ(local.AppStoreId(), "");
  EXPECT_TRUE(local.LiveTuneEnabled());
}

TEST(TavGmGameSettings, WrongTypesKeepDefaultsAndNonObjectsAreRefused) {
  // Only the switch given as the number 1 is converted, to true. The text "yes", the text "2" and
  // null are not, and those fields keep false or 0.
  TavGmGameSettings s = Server(R"({"appStoreId": 5, "trackProgress": "yes", "liveTuneEnabled": 1,
                                   "minClientVersion": "2", "pushEnabled": null})");
  EXPECT_EQ(s.AppStoreId(), "");
  EXPECT_FALSE(s.TrackProgress());
  EXPECT_TRUE(s.LiveTuneEnabled());
  EXPECT_FLOAT_EQ(s.MinClientVersion(), 0.0f);
  // Some of these are valid JSON but not objects, others are cut short or empty, and 1e999 is
  // beyond the range of a double. Each must leave an error text.
  for (const char* text : {"[]", "\"{}\"", "{", "", "1e999"}) {
    std::string error;
    EXPECT_FALSE(TavGmGameSettings::FromJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The field keeps its
  // default of 0 and does not become infinite.
  TavGmGameSettings huge = Server(R"({"minClientVersion": 1e300})");
  EXPECT_FLOAT_EQ(huge.MinClientVersion(), 0.0f);
}

}  // namespace
