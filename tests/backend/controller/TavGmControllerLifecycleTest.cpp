// Lifecycle events, the first-frame guard, quality levels and the preference values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Screen.h"
#include "foundation/utils/DateTime.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace controller_test {
namespace {

constexpr const char* LastActiveAtKey = "gmLastActiveAt";

// Uses an address where no backend answers, so these tests depend on the controller alone, and
// records each forwarded pause and focus event in order.
struct LifecycleTest : ControllerTest {
  LifecycleTest() {
    UseTrackerUrl(UnreachableTrackerUrl);
    TavGmControllerBase::PauseStateChanged().Subscribe([this](bool paused) { pauses.push_back(paused); });
    TavGmControllerBase::FocusStateChanged().Subscribe([this](bool focused) { focuses.push_back(focused); });
  }
  std::vector<bool> pauses;
  std::vector<bool> focuses;
};

TEST_F(LifecycleTest, EventsDuringTheFirstFixedStepAreLoggedNotForwarded) {
  CreateController();
  runtime.SetApplicationFocused(true);
  runtime.SetApplicationPaused(true);
  runtime.SetApplicationPaused(false);
  EXPECT_TRUE(focuses.empty());
  EXPECT_TRUE(pauses.empty());
  EXPECT_TRUE(logs.Contains("[TavGmController] [OnApplicationFocus]: True"));
  EXPECT_TRUE(logs.Contains("On first frame. Will not fire Focus event."));
  // Two, because the pause and the resume are each held back with a line of their own.
  EXPECT_EQ(logs.Count("On first frame. Will not fire Pause event."), 2);

  PassFirstFrame();
  EXPECT_TRUE(logs.Contains("First frame finished!"));
  runtime.SetApplicationFocused(false);
  runtime.SetApplicationPaused(true);
  // One entry in each list shows that the events from before the first frame were dropped, not
  // queued and delivered late.
  EXPECT_EQ(focuses, std::vector<bool>{false});
  EXPECT_EQ(pauses, std::vector<bool>{true});
}

TEST_F(LifecycleTest, PauseWritesTheLastActiveDateAndResumeDoesNot) {
  CreateController();
  PassFirstFrame();
  // Removing the key first makes its later presence proof that the pause wrote it, whatever
  // start-up had stored.
  engine::Settings().DeleteKey(LastActiveAtKey);
  engine::Settings().Save();

  // The runtime was not paused, yet the resume is still forwarded, which is why the list at the
  // end begins with false.
  runtime.SetApplicationPaused(false);
  EXPECT_FALSE(engine::Settings().HasKey(LastActiveAtKey));

  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(engine::Settings().HasKey(LastActiveAtKey));
  const auto stored = TarvoGM::TavGmConfig::ParseStoredDate(engine::Settings().GetString(LastActiveAtKey));
  ASSERT_TRUE(stored.has_value());
  const TarvoUtils::DateTime now = TarvoUtils::DateTime::UtcNow();
  // Only the calendar day is compared, in UTC, as the time of day moves on between the write and
  // this check.
  EXPECT_EQ(std::make_tuple(stored->Year(), stored->Month(), stored->Day()),
            std::make_tuple(now.Year(), now.Month(), now.Day()));

  // Deleted again so that a write on resume would show up as the key coming back.
  engine::Settings().DeleteKey(LastActiveAtKey);
  runtime.SetApplicationPaused(false);
  EXPECT_FALSE(engine::Settings().HasKey(LastActiveAtKey));
  EXPECT_EQ(pauses, (std::vector<bool>{false, true, false}));
}

TEST_F(LifecycleTest, QuitWritesTheLastActiveDateAndIsReported) {
  CreateController();
  PassFirstFrame();
  // Without this, a date stored earlier would satisfy the last check even if quitting wrote
  // nothing.
  engine::Settings().DeleteKey(LastActiveAtKey);
  int quits = 0;
  TavGmControllerBase::ApplicationQuit().Subscribe([&] { ++quits; });
  runtime.RunQuitPath();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(engine::Settings().HasKey(LastActiveAtKey));
}

TEST_F(LifecycleTest, QualityLevelScalesTheInitialResolution) {
  struct Case {
    int quality;
    int width, height;
    // True when the result differs from the initial 540 × 960, not from the row before: quality 25
    // follows 270 × 480 and restores the full size, yet no event is expected.
    bool changed;
  };
  // (q + 8) / 18 of 540 × 960, rounded to the nearest pixel.
  const std::vector<Case> cases = {
      {10, 540, 960, false}, {1, 270, 480, true}, {5, 390, 693, true},
      {9, 510, 907, true},   {0, 270, 480, true},  // below the range: the lowest level
      {25, 540, 960, false},                       // above it: the highest
  };
  TavGmControllerBase& controller = CreateController();
  std::vector<std::pair<int, int>> raised;
  TavGmControllerBase::ResolutionChanged().Subscribe([&](int w, int h) { raised.emplace_back(w, h); });
  // The rows share one controller, and each result is scaled from the initial size, never from the
  // current one. Quality 5 gives 13/18, so 390 × 693.3, rounded to 693; quality 9 then gives 17/18
  // of 540, which is 510, and not 17/18 of 390.
  for (const Case& c : cases) {
    SCOPED_TRACE("quality " + std::to_string(c.quality));
    raised.clear();
    controller.OnQualitySettingsApplied(c.quality);
    EXPECT_EQ(engine::Screen::Width(), c.width);
    EXPECT_EQ(engine::Screen::Height(), c.height);
    EXPECT_EQ(raised.empty(), !c.changed);
    if (c.changed) {
      EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{c.width, c.height}}));
    }
  }
  // The text is matched exactly, including the missing space before Multiplier. For quality 1 the
  // factor is (1 + 8) / 18 = 0.5.
  EXPECT_TRUE(logs.Contains("[TavGmController] [ApplyQualitySettings]: QualitySetting: 1Multiplier: 0.5"));
  EXPECT_TRUE(logs.Contains("Resolution is set. W: 270, H: 480"));
  EXPECT_TRUE(logs.Contains("Resolution is changed!"));
}

TEST_F(LifecycleTest, PreferenceValuesRoundTripThroughTheSettingsStore) {
  // Nothing has been stored yet, so these two reads show the defaults for missing keys: not
  // forced, and zero.
  EXPECT_FALSE(TavGmControllerBase::IsCustomBuildNumberUsageForced());
  EXPECT_EQ(TavGmControllerBase::CustomBuildNumber(), 0.0f);
  engine::Settings().SetInt("IsCustomBuildNumberUsageForced", 2);  // only 1 means forced
  EXPECT_FALSE(TavGmControllerBase::IsCustomBuildNumberUsageForced());
  TavGmControllerBase::SetIsCustomBuildNumberUsageForced(true);
  TavGmControllerBase::SetCustomBuildNumber(12.5f);
  EXPECT_EQ(engine::Settings().GetInt("IsCustomBuildNumberUsageForced"), 1);
  EXPECT_TRUE(TavGmControllerBase::IsCustomBuildNumberUsageForced());
  EXPECT_EQ(engine::Settings().GetFloat("CustomBuildNumber"), 12.5f);
  // The setters save by themselves, so a caller does not have to call Save afterwards.
  EXPECT_FALSE(engine::Settings().HasPendingChanges());
}

TEST_F(LifecycleTest, DoAfterInitializedRunsOnceWhenReadyAndAtOnceAfterwards) {
  int early = 0;
  // Registered before any controller exists, so the callback has to be kept until one becomes
  // ready, which happens here without a reachable backend.
  TavGmControllerBase::DoAfterInitialized([&] { ++early; });
  CreateController();
  ASSERT_TRUE(RunUntilReady());
  int late = 0;
  TavGmControllerBase::DoAfterInitialized([&] { ++late; });
  // Runs a further virtual second, so that a callback wrongly called a second time would be
  // counted.
  RunUntil([] { return false; }, 1.0);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace controller_test
