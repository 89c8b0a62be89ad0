/*
 * Checks the configuration object that keeps player and device facts in the settings store.
 * Constructing it already does work: it records the first launch, settles the device id and asks
 * the advertising-id source, so a test has to prepare the store and the source beforehand. After
 * that the persisted values are read from the store on each call, which lets tests change the
 * store beneath a live object. The fixture swaps in an in-memory store and puts back the global
 * state it touched.
 */
#include <gtest/gtest.h>

#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/DateTime.h"
#include "tests/support/LogCapture.h"

namespace {

using TarvoGM::TavGmConfig;
using TarvoUtils::DateTime;

class TavGmConfigTest : public ::testing::Test {
 protected:
  TavGmConfigTest() {
    // SetSettings hands back the store it replaces, and the fixture owns that one until the
    // destructor reinstalls it.
    _previous = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    TarvoLog::TavLog::SetIsDebugModeOn(true);
  }
  ~TavGmConfigTest() override {
    // The source is static and may hold references to locals of a finished test, as the
    // late-answer test below does, so it must not outlive the test.
    TavGmConfig::SetAdvertisingIdSource(nullptr);
    TarvoUtils::ServiceContext::Reset();
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    engine::Device::SetAppInfo(_appVersion, _bundleId);
    engine::SetSettings(std::move(_previous));
  }

  // Installs a platform that answers the advertising-id request with this id.
  static void AnswerAdvertisingId(std::string id) {
    // This source answers inside the request itself, so the result is already there when the
    // TavGmConfig constructor returns. The lambda keeps its own copy of the id.
    TavGmConfig::SetAdvertisingIdSource(
        [id](const TavGmConfig::AdvertisingIdCallback& answer) { answer(id, true, ""); });
  }

  testing_support::LogCapture logs;
  // Read while the fixture is constructed, before a test body can call SetAppInfo, so the
  // destructor can restore the real values.
  std::string _appVersion = engine::Device::AppVersion();
  std::string _bundleId = engine::Device::BundleId();

 private:
  std::unique_ptr<engine::SettingsStore> _previous;
};

TEST_F(TavGmConfigTest, FirstLaunchIsRecordedOnceAndAgeCountsFromItsDate) {
  {
    TavGmConfig first(7, "k");
    EXPECT_TRUE(first.IsFirstSession());
    EXPECT_TRUE(engine::Settings().HasKey("gmIsFirstTime"));
    // The stored 0 tells the next run that it is not the first, while this object goes on
    // answering true. The default of -1 keeps a missing key from looking like a stored 0.
    EXPECT_EQ(engine::Settings().GetInt("gmIsFirstTime", -1), 0);
    const std::string stored = engine::Settings().GetString("gmInitialLaunchTime");
    EXPECT_EQ(stored, TavGmConfig::FormatStoredDate(DateTime::UtcNow()));
    EXPECT_EQ(first.UserAge(), 0);
  }
  TavGmConfig second(7, "k");
  EXPECT_FALSE(second.IsFirstSession());

  // The age is worked out from the store at each call, so the existing object sees the new date:
  // three days back gives 3, and a text that is no date gives 0.
  engine::Settings().SetString("gmInitialLaunchTime", TavGmConfig::FormatStoredDate(DateTime::UtcNow().AddDays(-3)));
  EXPECT_EQ(second.UserAge(), 3);
  engine::Settings().SetString("gmInitialLaunchTime", "not a date at all");
  EXPECT_EQ(second.UserAge(), 0);
  engine::Settings().SetString("gmInitialLaunchTime", TavGmConfig::FormatStoredDate(DateTime::UtcNow().AddDays(5)));
  EXPECT_EQ(second.UserAge(), 0);  // a clock set back never gives a negative age
}

TEST_F(TavGmConfigTest, StoredDatesUseTheLongBritishFormAndReadBackAsMidnight) {
  EXPECT_EQ(TavGmConfig::FormatStoredDate(DateTime(2020, 12, 18, 17, 45, 3)), "18 December 2020");
  EXPECT_EQ(TavGmConfig::FormatStoredDate(DateTime(2021, 3, 1)), "01 March 2021");
  struct Case {
    const char* text;
    bool valid;
    int year, month, day;
  };
  // Month names may be full or short and in any case, the day may have one digit, and the
  // year-first form is read too. The calendar is checked as well: 29 February exists in 2024 but
  // not in 2023.
  const Case cases[] = {
      {"18 December 2020", true, 2020, 12, 18},
      {"1 march 2021", true, 2021, 3, 1},
      {"29 Feb 2024", true, 2024, 2, 29},
      {"2022-07-04", true, 2022, 7, 4},
      {"29 February 2023", false, 0, 0, 0},
      {"18 Decembre 2020", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"32 May 2020", false, 0, 0, 0},
      {"18December2020", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto parsed = TavGmConfig::ParseStoredDate(c.text);
    // This has to stop the test on a mismatch, because the value is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(*parsed, DateTime(c.year, c.month, c.day)) << c.text;
    }
  }
  TavGmConfig config(7, "k");
  // The time of day is lost on the way to the store: 23:59 on 6 May is written as "06 May 2024"
  // and comes back as 00:00 of that day.
  config.SetLastActiveAt(DateTime(2024, 5, 6, 23, 59));
  EXPECT_EQ(engine::Settings().GetString("gmLastActiveAt"), "06 May 2024");
  EXPECT_EQ(config.LastActiveAt(), DateTime(2024, 5, 6));
}

TEST_F(TavGmConfigTest, DeviceIdIsKeptOnceStoredAndAnEmptyOneIsReplaced) {
  engine::Settings().SetString("gmDeviceId", "kept-id");
  EXPECT_EQ(TavGmConfig(7, "k").DeviceId(), "kept-id");
  // An empty stored id counts as none. The new config takes the device's unique id and writes it
  // back, so later runs keep it.
  engine::Settings().SetString("gmDeviceId", "");
  TavGmConfig fresh(7, "k");
  EXPECT_EQ(fresh.DeviceId(), engine::Device::DeviceUniqueId());
  EXPECT_FALSE(fresh.DeviceId().empty());
  EXPECT_EQ(engine::Settings().GetString("gmDeviceId"), fresh.DeviceId());
}

TEST_F(TavGmConfigTest, AdvertisingIdAnswers) {
  struct Case {
    const char* answered;
    const char* stored;
    bool raised;
  };
  const Case cases[] = {
      {"ad-1234", "ad-1234", true},
      {"00000000-0000-0000-0000-000000000000", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    // The old id is put there to show that an answer without a usable id clears it and does not
    // leave it standing.
    engine::Settings().SetString("gmAdvertisingId", "from-last-run");
    AnswerAdvertisingId(c.answered);
    int raised = 0;
    // Connected before the config is constructed, since the answer arrives during construction and
    // a later listener would miss the event.
    auto connection = engine::Connect(TavGmConfig::AdvertisingIdReceived(), [&] { ++raised; });
    TavGmConfig config(7, "k");
    // The flag says that an answer has come, not that it held an id, so it is true in all the
    // rows.
    EXPECT_TRUE(config.IsAdvertisingIdReceived) << c.answered;
    EXPECT_EQ(config.AdvertisingId(), c.stored) << c.answered;
    EXPECT_EQ(raised, c.raised ? 1 : 0) << c.answered;
  }
  EXPECT_TRUE(logs.Contains("Advertising Id Received. Id: ad-1234, TrackingEnabled: True"));
}

TEST_F(TavGmConfigTest, LateAdvertisingAnswerAfterTheConfigIsGoneIsDropped) {
  TavGmConfig::AdvertisingIdCallback pending;
  // This source only keeps the callback, and the config made next is destroyed at the end of its
  // block with the request still unanswered.
  TavGmConfig::SetAdvertisingIdSource([&](TavGmConfig::AdvertisingIdCallback answer) { pending = std::move(answer); });
  { TavGmConfig config(7, "k"); }
  ASSERT_TRUE(pending);
  // The callback outlives the config that passed it out. Calling it now must neither reach the
  // destroyed object nor write the id to the store.
  pending("ad-late", true, "");
  EXPECT_EQ(engine::Settings().GetString("gmAdvertisingId"), "");
}

TEST_F(TavGmConfigTest, PersistedValuesReadAndWriteTheStoreDirectly) {
  TavGmConfig config(7, "k");
  EXPECT_EQ(config.GetNonEmptyRefSource(), "Organic");
  config.SetRefSource("facebook");
  EXPECT_EQ(config.GetNonEmptyRefSource(), "facebook");
  EXPECT_EQ(engine::Settings().GetString("gmRefSource"), "facebook");

  EXPECT_FALSE(config.IsPushTokenSent());
  config.SetIsPushTokenSent(true);
  EXPECT_EQ(engine::Settings().GetInt("gmIsPushTokenSent"), 1);
  engine::Settings().SetInt("gmIsPushTokenSent", 2);  // only 1 is true
  EXPECT_FALSE(config.IsPushTokenSent());
  config.SetIsAdvertisingIdUpdated(false);
  // With -1 as the default, a 0 here proves that false was really written and the key is not just
  // absent.
  EXPECT_EQ(engine::Settings().GetInt("gmAdvertisingIdUpdated", -1), 0);
  EXPECT_FALSE(engine::Settings().HasPendingChanges());  // written through at once
}

TEST_F(TavGmConfigTest, ClientVersionIsTheAppVersionAsANumber) {
  struct Case {
    const char* version;
    float expected;
    bool warned;
  };
  // The number at the front is used and anything after it only causes a warning: "0.1.0" gives
  // 0.1. A text with no leading number, such as "v1", gives 0.
  const Case cases[] = {
      {"1.2", 1.2f, false},     {"3", 3.0f, false}, {"0.1.0", 0.1f, true},
      {"2.5-beta", 2.5f, true}, {"v1", 0.0f, true}, {"", 0.0f, true},
  };
  TavGmConfig config(7, "k");
  for (const Case& c : cases) {
    logs.lines.clear();
    // The config was built before this change, so ClientVersion has to read the app version at
    // each call.
    engine::Device::SetAppInfo(c.version, "com.test");
    EXPECT_FLOAT_EQ(config.ClientVersion(), c.expected) << c.version;
    EXPECT_EQ(logs.Contains("is not a decimal number"), c.warned) << c.version;
  }
}

TEST_F(TavGmConfigTest, PlatformAndEnvironmentCodes) {
  TavGmConfig config(7, "k");
  EXPECT_EQ(config.Environment(), 3);
  EXPECT_EQ(config.PlatformId(), 0);  // a desktop reports the simulated platform
  // Set after the config was built, and the next call must already report it.
  TarvoGM::TavGm::SetSimulatePlatform(2);
  EXPECT_EQ(config.PlatformId(), 2);
}

}  // namespace
