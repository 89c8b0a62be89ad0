// Player progress against gm-dev-server: steps timed on the virtual clock, merged, stored until
// accepted and sent one batch at a time.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/SignalTestHook.h"
#include "foundation/utils/ServiceContext.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/progress/TavGmPlayerProgress.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/routines/CoroutineController.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace backend_test {
namespace {

using nlohmann::json;
using TarvoGM::TavGm;
using TarvoGM::TavGmPlayerProgress;

// Each test drives one facade through its life: prepare the stored settings, create the facade,
// optionally register with a dev server, then start and stop steps. Finished steps collect in
// Finalized and the settings store until the server accepts them. The helpers read the server's
// own statistics, so batches are checked as they arrived and not as the client believes it sent
// them.
class TavGmPlayerProgressTest : public BackendTest {
 protected:
  TavGmPlayerProgressTest() { TavGmPlayerProgress::InstallFactory(); }
  // The factory is static and would outlive this test, so it is taken out again. The context is
  // reset before that, so the facade goes while the factory it was made with is still in place.
  ~TavGmPlayerProgressTest() override {
    TarvoUtils::ServiceContext::Reset();
    TavGm::SetPlayerProgressFactory(nullptr);
    TarvoUtils::ServiceContext::Reset();
  }

  // The persistent flag decides whether an unfinished step is also written to the store, which the
  // test of a killed application relies on.
  static void CreateFacade(bool persistent = false) {
    TavGm::Create(TarvoGM::TavGmGameSettings("local.store", false, false, persistent));
  }
  // Needs an existing facade and a listening server. A failed ASSERT here returns from this helper
  // only, and the calling test carries on.
  void Initialize(const testing_support::DevServerProcess& server) {
    ASSERT_TRUE(server.IsListening()) << server.Output();
    UseTrackerUrl(TrackerUrlOf(server));
    TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
    ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10)) << server.Output();
  }
  static TavGmPlayerProgress& Progress() { return *TavGm::PlayerProgress(); }

  static json ProgressStats(const testing_support::DevServerProcess& server) {
    return Stats(server)["endpoints"]["updatePlayerProgress"];
  }
  static int SentBatches(const testing_support::DevServerProcess& server) {
    const json stats = ProgressStats(server);
    // json::value throws on anything but an object, hence the check before reading the count.
    return stats.is_object() ? stats.value("count", 0) : 0;  // no entry before the first request
  }
  // The form field "progress" is itself JSON text, so it is parsed a second time. Call this only
  // after a batch has arrived, because reading a missing field as a string throws.
  static json LastBatch(const testing_support::DevServerProcess& server) {
    return json::parse(ProgressStats(server)["lastForm"]["progress"].get<std::string>());
  }
  // Comparing with this record checks names and values but not field order, as nlohmann::json
  // keeps its object keys sorted.
  static json Step(const std::string& name, int count, int duration, int status) {
    return json{{"stepName", name}, {"stepCount", count}, {"stepDuration", duration}, {"status", status}};
  }
  // The server counts a request before the client has dealt with the answer. Waiting for the send
  // coroutine to end makes it valid to look at Finalized and the store afterwards. The result is
  // false when the limit runs out, so callers assert it.
  bool SendIdle(double limit = 5) {
    return RunUntil([] { return !TarvoCoroutine::CoroutineController::IsCoroutineRunning("gmSendProgress"); }, limit);
  }
  // Marks GameStart as already reported and sets the current level. Call it before CreateFacade,
  // so that the facade finds these values when it starts.
  static void PastGameStart(int level) {
    engine::Settings().SetInt(TavGmPlayerProgress::ProgressGameStartKey, 1);
    engine::Settings().SetInt(TavGmPlayerProgress::ProgressLevelKey, level);
  }
  // The dev settings with one game-settings field changed, in a file for --settings.
  static std::string SettingsFileWith(const std::string& field, const json& value) {
    std::ifstream in(std::string(BW_ASSETS_DIR) + "/backend/dev-settings.json");
    json settings = json::parse(in);
    settings["gameSettings"][field] = value;
    // The field name is part of the path, so files made for different fields do not overwrite each
    // other.
    const std::string path = ::testing::TempDir() + "progress-settings-" + field + ".json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a server is started with it.
    std::ofstream(path) << settings.dump();
    return path;
  }
};

// GameStart is timed without any call to start it. Of the time stepped here only 3 s and 2 s
// count, giving 5; the 100 s while paused and the 40 s without focus are left out.
TEST_F(TavGmPlayerProgressTest, FirstLevelOfAnInstallationReportsGameStartWithoutBackgroundTime) {
  testing_support::DevServerProcess server;
  CreateFacade();
  Initialize(server);
  runtime.Step(3.0);
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::PauseStateChanged(), true);
  runtime.Step(100.0);
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::PauseStateChanged(), false);
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::FocusStateChanged(), false);
  runtime.Step(40.0);
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::FocusStateChanged(), true);
  runtime.Step(2.0);
  // Without a level the saved one is used, which is 1 on a new installation. This first start also
  // ends GameStart as a success, and that is what gets sent.
  Progress().StartProgress();
  ASSERT_TRUE(RunUntil([&] { return SentBatches(server) == 1; }, 10));
  ASSERT_TRUE(SendIdle());

  EXPECT_EQ(LastBatch(server), json::array({Step("GameStart", 1, 5, 1)}));
  EXPECT_EQ(ProgressStats(server)["lastFieldOrder"],
            json({"clientApiVersion", "secretKey", "gameId", "playerId", "progress"}));
  EXPECT_EQ(engine::Settings().GetInt(TavGmPlayerProgress::ProgressGameStartKey), 1);
  // The second argument is the value returned when the key is absent, so this holds whether level
  // 1 was written or nothing was.
  EXPECT_EQ(engine::Settings().GetInt(TavGmPlayerProgress::ProgressLevelKey, 1), 1) << "GameStart is no level";
  EXPECT_TRUE(Progress().Finalized().empty());
  EXPECT_FALSE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey)) << "accepted steps leave the store";
  EXPECT_EQ(Progress().NonFinalized().count("L001"), 1u);
  EXPECT_TRUE(logs.Contains("[DEBUG] [TavGm] : Progress Started: L001"));
}

// Three plays of level 3 fall under one key because each ends up with status 0: durations 4 + 6 +
// 1 = 11 and count 3. Status 2 is turned into 0 for the report but still moves the saved level
// from 3 to 4.
TEST_F(TavGmPlayerProgressTest, FinishedStepsMergeAreStoredBeforeRegistrationAndGoInOneBatch) {
  testing_support::DevServerProcess server;
  PastGameStart(3);
  CreateFacade();
  for (double seconds : {4.0, 6.0}) {
    Progress().StartProgress();
    runtime.Step(seconds);
    Progress().StopProgress(0);
  }
  Progress().StartProgress();
  runtime.Step(1.0);
  Progress().StopProgress(2);  // failed, yet the level advances; reported as a failure

  ASSERT_EQ(Progress().Finalized().size(), 1u);
  const TarvoGM::PlayerProgress& merged = Progress().Finalized().at("L0030");
  EXPECT_EQ(merged.stepCount, 3);
  EXPECT_EQ(merged.stepDuration, 11);
  EXPECT_EQ(engine::Settings().GetInt(TavGmPlayerProgress::ProgressLevelKey), 4);
  EXPECT_TRUE(logs.Contains("TavGm is NOT Initialized yet!"));
  // The store holds two parallel lists, where the key at an index belongs to the step at the same
  // index.
  const json stored = json::parse(engine::Settings().GetString(TavGmPlayerProgress::PlayerProgressKey));
  EXPECT_EQ(stored, (json{{"keys", {"L0030"}}, {"values", {Step("L003", 3, 11, 0)}}}));

  Initialize(server);
  ASSERT_TRUE(RunUntil([&] { return SentBatches(server) >= 1; }, 10));
  ASSERT_TRUE(SendIdle());
  // The extra frames give an unwanted second send the chance to show up before the count is
  // checked.
  runtime.StepFrames(5, 0.05);
  EXPECT_EQ(SentBatches(server), 1) << "one send after registration, however many steps waited";
  EXPECT_EQ(LastBatch(server), json::array({Step("L003", 3, 11, 0)}));
  EXPECT_FALSE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey));
}

// A batch under way must not change, so a step that ends meanwhile is kept in Waiting. The answer
// to the first batch moves it to Finalized and the store, and a second batch then follows without
// another call.
TEST_F(TavGmPlayerProgressTest, StepFinishedDuringASendGoesInTheNextBatch) {
  testing_support::DevServerProcess server;
  PastGameStart(1);
  CreateFacade();
  Initialize(server);
  // The hold has to be in place before StopProgress, which starts the send at once; otherwise the
  // first batch could be answered before the second step ends.
  Hold(server, "updatePlayerProgress");
  Progress().StartProgress();
  runtime.Step(2.0);
  Progress().StopProgress(1);
  ASSERT_TRUE(TarvoCoroutine::CoroutineController::IsCoroutineRunning("gmSendProgress"));
  Progress().StartProgress();  // level 2
  // One millisecond rounds to 0, which is why the second batch reports a duration of 0 with a
  // count of 1.
  runtime.Step(0.001);
  Progress().StopProgress(0);
  ASSERT_EQ(Progress().Waiting().size(), 1u);
  // The first batch stays in the store while its answer is outstanding, so it is not lost if the
  // application ends now.
  EXPECT_TRUE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey));

  ASSERT_TRUE(AwaitHeld(server, "updatePlayerProgress"));
  Release(server, "updatePlayerProgress");
  ASSERT_TRUE(RunUntil([&] { return Progress().Waiting().empty(); }, 10));
  EXPECT_TRUE(logs.Contains("Adding Waiting Progress: L0020 to Finalized Dictionary"));
  // Still one batch at this point: the waiting step has been merged but its own send has not yet
  // reached the server.
  EXPECT_EQ(SentBatches(server), 1);
  EXPECT_EQ(LastBatch(server), json::array({Step("L001", 1, 2, 1)}));
  const json stored = json::parse(engine::Settings().GetString(TavGmPlayerProgress::PlayerProgressKey));
  EXPECT_EQ(stored["keys"], json({"L0020"})) << "the waiting step is stored once merged";

  ASSERT_TRUE(RunUntil([&] { return SentBatches(server) == 2; }, 10));
  ASSERT_TRUE(SendIdle());
  EXPECT_EQ(LastBatch(server), json::array({Step("L002", 1, 0, 0)}));
  EXPECT_TRUE(Progress().Finalized().empty());
}

// With the answer held back the send ends by its own time limit and is logged with response code
// 0, as there was no HTTP answer. The step stays in Finalized and the store, and the same batch
// goes out again 10 s later.
TEST_F(TavGmPlayerProgressTest, ASendGivesUpAfter30SecondsAndIsRetried10SecondsLater) {
  testing_support::DevServerProcess server;
  PastGameStart(1);
  CreateFacade();
  Initialize(server);
  Hold(server, "updatePlayerProgress", 0);
  Progress().StartProgress();
  runtime.Step(2.0);
  Progress().StopProgress(1);
  ExpectGivesUpAfter(server, "updatePlayerProgress", 30.0,
                     [&] { return logs.Contains("UpdatePlayerProgress REJECTED! responseCode: 0"); });
  EXPECT_TRUE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey)) << "kept for the retry";
  ExpectSentAgainAfter(10.0);
  ASSERT_TRUE(AwaitHeld(server, "updatePlayerProgress", 2));  // the abandoned batch and its retry
  Release(server, "updatePlayerProgress");
  // Both conditions are needed: the retried batch has been accepted, and no request is left open
  // when the server's statistics are read.
  ASSERT_TRUE(RunUntil([&] { return Progress().Finalized().empty() && InFlight() == 0; }, 10));
  EXPECT_EQ(LastBatch(server), json::array({Step("L001", 1, 2, 1)}));
  EXPECT_FALSE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey));
}

// The retried flag is also the expected outcome throughout: a rejection is logged, the step stays
// in Finalized and in the store, and a second request follows.
TEST_F(TavGmPlayerProgressTest, RejectedOrUnreadableAnswersKeepTheBatchForARetryOthersDropIt) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fault;
    bool retried;
  };
  // Code -1 counts as a rejection whether it comes as a number or as text, and so do an unreadable
  // body and the HTTP errors. Another code, such as 7, ends the matter: the batch is dropped and
  // not sent again.
  const std::vector<Case> cases = {
      {{{"op", "code"}, {"value", "-1"}}, true},
      {{{"op", "code"}, {"value", "\"-1\""}}, true},
      {{{"op", "malformed"}}, true},
      {{{"op", "fail"}}, true},  // HTTP 500 carrying code -1
      {{{"op", "echo"}}, true},  // HTTP 400 quoting the request, secret key included
      {{{"op", "code"}, {"value", "7"}}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Every case starts like a new installation. The facade is removed before the store is
    // emptied, and old log lines are cleared because the checks below search the whole log.
    TarvoUtils::ServiceContext::Reset();
    engine::Settings().DeleteAll();
    logs.lines.clear();
    testing_support::DevServerProcess server;
    PastGameStart(1);
    CreateFacade();
    Initialize(server);
    std::vector<std::pair<std::string, std::string>> fault = cases[i].fault;
    fault.emplace_back("endpoint", "updatePlayerProgress");
    // The fault applies to one request only, so the retry gets a normal answer and the step can
    // leave the store.
    fault.emplace_back("count", "1");
    Control(server, fault);

    Progress().StartProgress();
    runtime.Step(1.0);
    Progress().StopProgress(1);
    ASSERT_TRUE(RunUntil([&] { return SentBatches(server) == 1; }, 10));
    ASSERT_TRUE(SendIdle());
    EXPECT_EQ(logs.Contains("UpdatePlayerProgress REJECTED! responseCode: "), cases[i].retried);
    EXPECT_FALSE(logs.Contains(DevSecret)) << "an answer that echoes the request is quoted redacted";
    EXPECT_EQ(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey), cases[i].retried);
    EXPECT_EQ(Progress().Finalized().size(), cases[i].retried ? 1u : 0u);

    // The retry waits 10 s of real time.
    runtime.Step(9.0);
    runtime.StepFrames(3, 0.01);
    EXPECT_EQ(SentBatches(server), 1);
    runtime.Step(1.5);
    // Waiting for both coroutines covers the delay before the retry as well as the retry itself.
    // For a dropped batch neither is running, so this returns at once and the count stays 1.
    ASSERT_TRUE(RunUntil(
        [&] {
          return !TarvoCoroutine::CoroutineController::IsCoroutineRunning("gmSendProgress") &&
                 !TarvoCoroutine::CoroutineController::IsCoroutineRunning("gmRetrySendProgress");
        },
        10));
    EXPECT_EQ(SentBatches(server), cases[i].retried ? 2 : 1);
    EXPECT_TRUE(Progress().Finalized().empty());
    EXPECT_FALSE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey));
  }
}

// Progress made before registration is kept, as the client cannot know the server's setting yet.
// Once the answer says tracking is off, finished steps, running steps and the stored copy all go,
// and nothing is sent.
TEST_F(TavGmPlayerProgressTest, TrackingSwitchedOffByTheServerDiscardsAllProgress) {
  testing_support::DevServerProcess server({"--settings", SettingsFileWith("trackProgress", false)});
  PastGameStart(1);
  CreateFacade();
  Progress().StartProgress();
  Progress().StopProgress(1);  // stored while unregistered
  // The success above raised the level to 2, so this leaves L002 running and there is an
  // unfinished step to discard too.
  Progress().StartProgress();
  ASSERT_TRUE(engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey));
  Initialize(server);
  ASSERT_TRUE(RunUntil([] { return !engine::Settings().HasKey(TavGmPlayerProgress::PlayerProgressKey); }, 5));
  EXPECT_TRUE(logs.Contains("Player Progress is disabled in GM. Please enable it."));
  EXPECT_FALSE(Progress().IsTrackingActive());
  EXPECT_TRUE(Progress().Finalized().empty());
  EXPECT_TRUE(Progress().NonFinalized().empty());
  EXPECT_EQ(SentBatches(server), 0);
}

TEST_F(TavGmPlayerProgressTest, MisuseIsLoggedAndChangesNothing) {
  PastGameStart(1);
  CreateFacade();
  // Leaves exactly one step, L002, being tracked. Each wrong call below must leave it alone, and
  // the saved level must stay at 1.
  Progress().StartProgress(2);
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  const std::string statusMessage =
      "Stop progress could not be initiated. Please send one of the following options as status parameter:\n"
      "- 0: Player failed the level.\n- 1: Player succeeded the level.\n"
      "- 2: Player failed the level, but still increase the player's level in GM.";
  // With two arguments StopProgress takes the level first and the status second. The checks run in
  // the order status, level, existing step, so a call that is wrong in two ways logs only the
  // first problem.
  const std::vector<Case> cases = {
      {[] { Progress().StopProgress(1, 3); }, statusMessage},
      {[] { Progress().StopProgress(0, -1); }, statusMessage},  // the status is checked first
      {[] { Progress().StopProgress(0, 1); }, "[TavGm] : Level can NOT be lower than 1!"},
      {[] { Progress().StartProgress(0); }, "[TavGm] : Level can NOT be lower than 1!"},
      {[] { Progress().PauseProgress(-4); }, "[TavGm] : Level can NOT be lower than 1!"},
      {[] { Progress().StopProgress(5, 1); }, "[TavGm] [StopProgress]: Player progress with key L005 does NOT exist!"},
      {[] { Progress().PauseProgress(5); }, "[TavGm] [PauseProgress]: Player progress with key L005 does NOT exist!"},
      {[] { Progress().ResumeProgress(5); },
       "[TavGm] [GetNonFinalizedProgress]: Player progress with key L005 does NOT exist!"},
      {[] { Progress().StartProgress(2); }, "[TavGm] : Same progress with key: L002is ALREADY being tracked!"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a message left by an earlier call cannot satisfy the check;
    // several cases expect the same text.
    logs.lines.clear();
    c.call();
    EXPECT_TRUE(logs.Contains(c.message)) << c.message;
    EXPECT_EQ(Progress().NonFinalized().size(), 1u);
    EXPECT_TRUE(Progress().Finalized().empty());
    EXPECT_EQ(engine::Settings().GetInt(TavGmPlayerProgress::ProgressLevelKey), 1);
  }
  // Numbers are padded to three digits, as in L005, but longer ones are not cut.
  EXPECT_EQ(TavGmPlayerProgress::StepNameOf(1234), "L1234");
}

// The 7 s stored when the application went to the background and the 3 s after the restart add up
// to 10. The 500 s during which no facade existed are not counted.
TEST_F(TavGmPlayerProgressTest, PersistentStepContinuesAfterTheApplicationWasKilledInTheBackground) {
  CreateFacade(/*persistent=*/true);
  runtime.Step(2.0);
  Progress().StartProgress(1);  // ends GameStart after 2 s
  runtime.Step(7.0);
  // The pause signal is what writes the running step. Its time so far is saved as 7, while count
  // and status stay 0 because the step has not ended.
  engine::SignalTestHook::Raise(TarvoGM::TavGmControllerBase::PauseStateChanged(), true);
  const json stored = json::parse(engine::Settings().GetString(TavGmPlayerProgress::NonFinalizedPlayerProgressKey));
  EXPECT_EQ(stored, (json{{"keys", {"L001"}}, {"values", {Step("L001", 0, 7, 0)}}}));

  TarvoUtils::ServiceContext::Reset();  // killed while in the background
  runtime.Step(500.0);
  CreateFacade(/*persistent=*/true);
  ASSERT_EQ(Progress().NonFinalized().count("L001"), 1u);
  EXPECT_EQ(Progress().Finalized().count("GameStart1"), 1u) << "the unsent GameStart came back from the store";
  // A step restored from the store is continued by StartProgress, unlike one already running,
  // which is refused as a duplicate.
  Progress().StartProgress(1);  // the level is played again: the stored step resumes
  runtime.Step(3.0);
  Progress().StopProgress(1, 1);
  const TarvoGM::PlayerProgress& finished = Progress().Finalized().at("L0011");
  EXPECT_EQ(finished.stepDuration, 10);
  // The count goes up when a step ends and not when it starts, so the interrupted play and its
  // continuation count as one.
  EXPECT_EQ(finished.stepCount, 1);
  EXPECT_EQ(engine::Settings().GetInt(TavGmPlayerProgress::ProgressLevelKey), 2);
}

TEST_F(TavGmPlayerProgressTest, CorruptStoredProgressIsReportedAndIgnored) {
  engine::Settings().SetString(TavGmPlayerProgress::PlayerProgressKey, "{not json");
  // This text is valid JSON, but one key without a matching value breaks the pairing of the two
  // lists, so it is refused as well.
  engine::Settings().SetString(TavGmPlayerProgress::NonFinalizedPlayerProgressKey, R"({"keys":["a"],"values":[]})");
  CreateFacade(/*persistent=*/true);
  EXPECT_TRUE(logs.Contains("Stored progress \"gmPlayerProgress\" can NOT be read and is ignored"));
  EXPECT_TRUE(logs.Contains("Stored progress \"gmNonFinalizedPlayerProgress\" can NOT be read and is ignored"));
  EXPECT_TRUE(Progress().Finalized().empty());
  // Ignoring the bad data leaves a normal first start: GameStart has not been reported, so it is
  // being timed.
  EXPECT_EQ(Progress().NonFinalized().count("GameStart"), 1u);
}

}  // namespace
}  // namespace backend_test
