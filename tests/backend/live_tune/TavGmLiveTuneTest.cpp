// Live tune against gm-dev-server, frame rates driven by the virtual clock. Frame lengths such as
// 1/32 s are exact in binary, so measured averages land on whole numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <tuple>

#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/live_tune/TavGmLiveTune.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace backend_test {
namespace {

using TarvoGM::TavGm;
using TarvoGM::TavGmLiveTune;
using Source = TavGmLiveTune::LiveTuneSource;
using nlohmann::json;

TEST(TavGmLiveTuneLevel, CalculatedLevelRoundsHalvesToEvenAndClamps) {
  struct Case {
    float fps;
    int target;
    int level;
  };
  // The rows agree with 1 + 9 * fps / target. 30 of 60 gives 5.5 and becomes 6, while 50 of 60
  // gives 8.5 and becomes 8, as halves go to the even number. 0 gives the lowest level, 1, and 90
  // of 60 gives 14.5, which is cut to 10.
  for (const Case& c : {Case{30, 60, 6}, Case{50, 60, 8}, Case{10, 60, 2}, Case{0, 60, 1}, Case{90, 60, 10},
                        Case{20, 30, 7}, Case{5, 30, 2}})
    EXPECT_EQ(TavGmLiveTune::CalculatedQualitySetting(c.fps, c.target), c.level) << c.fps << "/" << c.target;
}

// Starts a client with live tune against a server with adjustable settings, and records applied
// levels and completed tunings in the order they are announced.
class TavGmLiveTuneTest : public BackendTest {
 protected:
  using Completion = std::tuple<int, int, Source>;

  TavGmLiveTuneTest() { TavGmLiveTune::InstallFactory(); }
  ~TavGmLiveTuneTest() override {
    // Runs while the recording vectors still exist, so the handlers that write to them are dropped
    // first. The factory and the target frame rate are static and are put back for the next test.
    TarvoUtils::ServiceContext::Reset();
    TavGm::SetLiveTuneFactory(nullptr);
    engine::Time::SetTargetFrameRate(-1);
  }

  // Registers against a server whose answer carries these changes and lets live tune load its
  // configuration (one fixed step after registration).
  void Start(const json& settingsChanges = json::object()) {
    std::ifstream in(std::string(BW_ASSETS_DIR) + "/backend/dev-settings.json");
    json settings = json::parse(in);
    // A merge patch goes into nested objects, so changing liveTuneEnabled inside gameSettings
    // keeps the other keys there.
    settings.merge_patch(settingsChanges);
    // Named after the test: ctest runs the cases of this file side by side.
    const std::string path = ::testing::TempDir() + "live-tune-settings-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts and reads it.
    std::ofstream(path) << settings.dump();
    server = std::make_unique<testing_support::DevServerProcess>(std::vector<std::string>{"--settings", path});
    ASSERT_TRUE(server->IsListening()) << server->Output();
    UseTrackerUrl(TrackerUrlOf(*server));
    TavGm::Create(TarvoGM::TavGmGameSettings("local.store", false, false, false));
    // Both subscriptions come before Initialize, because a stored or remote level is applied as
    // soon as the configuration is loaded.
    LiveTune().QualitySettingsApplied().Subscribe([this](int level) { applied.push_back(level); });
    LiveTune().TuningCompleted().Subscribe(
        [this](int level, int fps, Source source) { completions.emplace_back(level, fps, source); });
    TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
    ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10)) << server->Output();
    runtime.StepFrames(2, 0.05);
  }
  static TavGmLiveTune& LiveTune() { return *TavGm::LiveTune(); }
  // Rounds up to whole frames, so at least the requested time passes: 6 s at 32 FPS are 192
  // frames.
  void RunAt(double fps, double seconds) { runtime.StepFrames(static_cast<int>(std::ceil(seconds * fps)), 1.0 / fps); }
  // A snapshot of one second measured at this frame rate, then judged.
  void Snapshot(double fps) {
    LiveTune().TakeSnapshot(1);
    // Steps until the measurement is ready to be judged, for at most 5 s of frames. The ASSERT
    // below then reports a snapshot that never finished.
    for (int frame = 0; frame < 5 * fps && !LiveTune().IsWaitingForApplyResult(); ++frame) runtime.Step(1.0 / fps);
    ASSERT_TRUE(LiveTune().IsWaitingForApplyResult());
    LiveTune().ApplyResult();
  }
  json PerformanceStats() { return Stats(*server)["endpoints"]["performance"]; }
  int PerformanceReports() {
    const json stats = PerformanceStats();
    return stats.is_object() ? stats.value("count", 0) : 0;  // no entry before the first request
  }

  std::unique_ptr<testing_support::DevServerProcess> server;
  std::vector<int> applied;
  std::vector<Completion> completions;
};

TEST_F(TavGmLiveTuneTest, LevelComesFromStorageThenBackendThenQuickTune) {
  struct Case {
    const char* name;
    json settings;
    // An empty optional leaves the key out of the settings store, which differs from storing a
    // zero.
    std::optional<int> storedLevel;
    std::optional<int> liveTunePreference;
    double fps;
    std::vector<int> applied;
    bool completed;
    Source source;
    const char* log;
  };
  // A stored level beats the server's and ends the tuning at once. A remote level or a quick-tuned
  // one is just a starting point, so tuning stays open. Source is Remote for the server's level
  // and None for the other cases.
  const std::vector<Case> cases = {
      {"stored level wins",
       {{"qualitySetting", 7}},
       4,
       {},
       30,
       {4},
       true,
       Source::None,
       "[DEBUG] [TavGmLiveTune] : Local Config will be applied. QualitySetting: 4"},
      {"backend level",
       {{"qualitySetting", 7}},
       {},
       {},
       30,
       {7},
       false,
       Source::Remote,
       "Received QualitySetting from Server. QualitySetting: 7"},
      {"quick tune, slow device",
       json::object(),
       {},
       {},
       32,
       {6},
       false,
       Source::None,
       "QuickTune is finished. Average FPS: 32, QualitySetting: 6"},
      {"quick tune, fast enough",
       json::object(),
       {},
       {},
       50,
       {},
       false,
       Source::None,
       "Average FPS: 50, No need to QuickTune!"},
      {"switched off on the device", {{"qualitySetting", 7}}, {}, 0, 30, {}, false, Source::None, nullptr},
      {"switched off by the server",
       {{"gameSettings", {{"liveTuneEnabled", false}}}},
       {},
       {},
       30,
       {},
       false,
       Source::None,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The facade, the stored settings and the recordings are cleared before the new values are
    // written, and those must be in place before Start, when the level is chosen.
    TarvoUtils::ServiceContext::Reset();
    engine::Settings().DeleteAll();
    logs.lines.clear();
    applied.clear();
    completions.clear();
    if (c.storedLevel) engine::Settings().SetInt("qualitySetting", *c.storedLevel);
    if (c.liveTunePreference) engine::Settings().SetInt("LiveTuneEnabled", *c.liveTunePreference);
    Start(c.settings);
    // 6 s are enough for quick tune to measure and decide, and in the other cases they show that
    // nothing more is applied.
    RunAt(c.fps, 6);

    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(LiveTune().IsTuningCompleted(), c.completed);
    EXPECT_EQ(LiveTune().Source(), c.source);
    if (c.log != nullptr) {
      EXPECT_TRUE(logs.Contains(c.log)) << c.log;
    }
    EXPECT_TRUE(completions.empty()) << "a level taken at start-up is not announced";
    EXPECT_EQ(PerformanceReports(), 0);
    if (!c.applied.empty()) {
      EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    }
  }
}

TEST_F(TavGmLiveTuneTest, FastDeviceIsFixedAtItsLevelStoredReportedAndAnnounced) {
  Start();
  RunAt(60, 6);  // quick tune: fast enough, level 10 stays
  ASSERT_TRUE(applied.empty());
  // 57.8 FPS is close enough to the target of 60 to count as reached, so the current level is
  // fixed without another step.
  Snapshot(57.8);

  EXPECT_TRUE(logs.Contains("Target FPS is reached"));
  EXPECT_TRUE(LiveTune().IsTuningCompleted());
  EXPECT_EQ(engine::Settings().GetInt("qualitySetting", -1), 10);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 57) << "the final frame rate is the snapshot's, truncated";
  EXPECT_EQ(completions, (std::vector<Completion>{{10, 57, Source::Runtime}}));
  // The server counts the request before the client has handled the answer, so the log line needs
  // a wait of its own.
  ASSERT_TRUE(RunUntil([&] { return PerformanceReports() == 1; }, 5));
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("Performance report is sent!"); }, 5));
  const json form = PerformanceStats()["lastForm"];
  EXPECT_EQ(form["qualitySetting"], "10");
  // The 60 FPS seen by quick tune is not taken as the initial rate when it changes nothing; the
  // snapshot supplies both rates.
  EXPECT_EQ(form["initialFps"], "57");
  EXPECT_EQ(form["finalFps"], "57");
  EXPECT_EQ(form["deviceModel"], TavGm::Config()->DeviceModel());
  EXPECT_EQ(PerformanceStats()["lastFieldOrder"], json({"clientApiVersion", "secretKey", "gameId", "deviceModel",
                                                        "deviceOs", "qualitySetting", "initialFps", "finalFps"}));

  // Completed for the rest of the run.
  logs.lines.clear();
  // Both calls are turned away with a log line, and the tuning is not announced a second time.
  LiveTune().TakeSnapshot(1);
  LiveTune().ApplyResult();
  EXPECT_EQ(logs.Count("Tuning is already completed"), 2);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TavGmLiveTuneTest, ARejectedReportQuotesTheAnswerWithoutTheSecretKey) {
  Start();
  RunAt(60, 6);
  // Set before the snapshot, because judging it is what sends the report. The answer then repeats
  // the request, which puts the key into the text that gets logged.
  Control(*server, {{"op", "echo"}, {"endpoint", "performance"}, {"count", "1"}});
  Snapshot(57.8);
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("Performance report REJECTED! responseCode: 400"); }, 5));
  EXPECT_TRUE(logs.Contains("secretKey=***&gameId=")) << "the fixture checks that the key itself is in no line";
}

TEST_F(TavGmLiveTuneTest, WeakDeviceLowersTheTargetAndStepsDownUntilNothingChanges) {
  Start();
  // The level comes from 1 + 9 * 16 / 60 = 3.4.
  RunAt(16, 6);  // quick tune: level round(3.4) = 3
  ASSERT_EQ(applied, std::vector<int>({3}));
  EXPECT_EQ(LiveTune().InitialFps(), 16);

  // With the target at 30 the calculation gives 1 + 9 * 18 / 30 = 6.4, so 6. That would raise the
  // level from 3, so the search goes down a single step to 2 instead.
  Snapshot(18);  // at most 20 FPS: target 30; "got better" from nothing, and level 6 is not below 3
  EXPECT_EQ(LiveTune().TargetFps(), 30);
  EXPECT_TRUE(logs.Contains("Got better"));
  EXPECT_EQ(applied, std::vector<int>({3, 2}));
  EXPECT_EQ(engine::Time::TargetFrameRate(), 30);

  // Half a frame more than the last 18 FPS is too small a change to go on, so level 2 is kept and
  // its rate is announced as 18, truncated.
  Snapshot(18.5);
  EXPECT_TRUE(logs.Contains("Nothing changed on last try, stay! targetFrameRate:18."));
  EXPECT_TRUE(LiveTune().IsTuningCompleted());
  EXPECT_EQ(completions, (std::vector<Completion>{{2, 18, Source::Runtime}}));
  EXPECT_EQ(engine::Settings().GetInt("qualitySetting", -1), 2);
}

TEST_F(TavGmLiveTuneTest, SearchGoingInCirclesEndsWithTheBestMeasuredLevel) {
  Start();
  RunAt(32, 6);  // quick tune: level round(5.8) = 6 (the 32 FPS is recorded for level 10)
  ASSERT_EQ(applied, std::vector<int>({6}));
  Snapshot(32);  // level 6 measured at 32: better than nothing, calculated 6 is not below 6 -> 5
  ASSERT_EQ(applied, std::vector<int>({6, 5}));
  EXPECT_EQ(LiveTune().TargetFps(), 60);
  // The way back leads to level 6, which has been measured already. That ends the search: the best
  // recorded sample is level 6 at 32 FPS, against 20.5 at level 5.
  Snapshot(20.5);  // at level 5 up to 40 FPS counts as weak: target 30; much worse -> back to 6
  EXPECT_EQ(LiveTune().TargetFps(), 30);
  EXPECT_TRUE(logs.Contains("Gone too bad, try lower value"));
  EXPECT_TRUE(logs.Contains("We are in a loop, choose best sample and continue"));
  EXPECT_TRUE(logs.Contains("## BEST SAMPLE: QualitySetting: 6, FPS: 32"));
  EXPECT_EQ(applied, std::vector<int>({6, 5, 6}));
  EXPECT_EQ(completions, (std::vector<Completion>{{6, 32, Source::Runtime}}))
      << "level 10 measured the same, not better";
  EXPECT_EQ(engine::Time::TargetFrameRate(), 32);
}

TEST_F(TavGmLiveTuneTest, GoingBackAfterALittleWorseFixesTheLevelOnce) {
  Start({{"qualitySetting", 8}});
  ASSERT_EQ(applied, std::vector<int>({8}));
  Snapshot(30);  // the first snapshot after a given level has nothing to compare with
  EXPECT_TRUE(logs.Contains("Config applied but previous snapshot is NOT available. Wait for next capture."));
  EXPECT_FALSE(LiveTune().IsWaitingForApplyResult());
  EXPECT_EQ(applied, std::vector<int>({8}));
  // 1 + 9 * 40 / 60 gives 7. Level 8 already has a sample, so its first value of 30 FPS stays on
  // record and the 40 is used just for this comparison.
  Snapshot(40);  // better, still far from 60: the calculated level 7
  EXPECT_TRUE(logs.Contains("Sample is ALREADY recorded"));
  ASSERT_EQ(applied, std::vector<int>({8, 7}));
  // Compared with the recorded 30 FPS of level 8, the 36 FPS of level 7 is the better sample, so 7
  // wins although the last snapshot was worse than the one before.
  Snapshot(36);  // a little worse: back to 8, which was measured already, so the best level (7) is fixed
  EXPECT_TRUE(logs.Contains("Gone a little bad, go back and stay"));
  EXPECT_TRUE(logs.Contains("## BEST SAMPLE: QualitySetting: 7, FPS: 36"));
  // The fixed level is applied once more although it is already the current one.
  EXPECT_EQ(applied, std::vector<int>({8, 7, 7}));
  EXPECT_EQ(completions, (std::vector<Completion>{{7, 36, Source::Runtime}})) << "announced once";
  ASSERT_TRUE(RunUntil([&] { return PerformanceReports() == 1; }, 5));
  // A few more frames give a second report the chance to arrive before the count is checked again.
  runtime.StepFrames(5, 0.05);
  EXPECT_EQ(PerformanceReports(), 1) << "reported once";
  EXPECT_EQ(engine::Settings().GetInt("qualitySetting", -1), 7);
}

TEST_F(TavGmLiveTuneTest, LevelsAreClampedAndTheSameLevelIsAppliedAgain) {
  Start();
  RunAt(60, 6);
  // Quick tune at 60 FPS applies no level, so vsync still has its starting value here.
  ASSERT_EQ(engine::Time::VSyncCount(), 1) << "vsync is on until a level is applied";
  // Level 10 is in force already and 12 is cut to 10, yet it is applied and announced again. 0 is
  // raised to 1.
  LiveTune().SetQualitySetting(12);
  LiveTune().SetQualitySetting(0);
  EXPECT_EQ(applied, std::vector<int>({10, 1}));
  EXPECT_EQ(engine::Time::VSyncCount(), 0) << "applying a level switches vsync off";
  EXPECT_EQ(LiveTune().CurrentQualitySetting(), 1);
  EXPECT_EQ(LiveTune().PreviousQualitySetting(), 10);
  // Setting a level by hand leaves no snapshot to judge, so this call does nothing but log.
  LiveTune().ApplyResult();
  EXPECT_TRUE(logs.Contains("No Snapshot to Apply"));
}

}  // namespace
}  // namespace backend_test
