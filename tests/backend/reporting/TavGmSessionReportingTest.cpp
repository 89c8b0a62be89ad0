// Session reporting: foreground time, the stored queue and its round trip, retries, restarts and
// the legacy summary, against gm-dev-server on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/core/TavGm.h"
#include "backend/reporting/TavGmSessionReporting.h"
#include "backend/reporting/models/SentSessionDataContainer.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/utils/AdFormat.h"
#include "tests/backend/reporting/ReportingTestSupport.h"

namespace reporting_test {
namespace {

using TarvoGM::TavGm;
using TarvoGM::TavGmSessionReporting;
using TarvoGM::Models::UpdateSession::ImpressionData;
using TarvoGM::Models::UpdateSession::SentSessionDataContainer;
using TarvoUtils::Models::AdFormat;

// The "<absent>" default tells a key that was never written from one that holds an empty text,
// which matters because an emptied key list is stored as "".
std::string Stored(const char* key) { return engine::Settings().GetString(key, "<absent>"); }
// Falls back to -1, so a total that was never written differs from a stored 0.
int StoredDuration() { return engine::Settings().GetInt(TavGmSessionReporting::SessionDurationKey, -1); }

// The records of a "sessionData" text: (key, duration) pairs.
std::vector<std::pair<std::string, int>> Records(const std::string& text) {
  std::vector<std::pair<std::string, int>> records;
  auto queue = SentSessionDataContainer::FromJsonText(text);
  // Text that cannot be parsed gives no records, so callers learn of it from their size check
  // instead of dereferencing an empty result.
  if (!queue) return records;
  for (const auto& record : queue->SentImpressionDataList()) records.emplace_back(record.Key(), record.Duration());
  return records;
}

// Drives one session reporter by moving the runtime between foreground and background. Most tests
// first end the start-up count, wait for the queue to settle and take the request counts as a
// baseline, so that later expectations concern only what the test itself caused.
struct SessionTest : ReportingTest {
  TavGmSessionReporting& Session() { return Reporting().SessionReporting(); }
  // Plays for the given virtual seconds in the foreground, then goes to the background.
  void PlayThenPause(double seconds) {
    runtime.SetApplicationPaused(false);
    RunFor(seconds);
    runtime.SetApplicationPaused(true);
  }
  // Settled means that no report is in flight, no record waits to be sent and no accepted key
  // waits to be confirmed. All three are needed: after a send is accepted the report is over, yet
  // its key stays stored until updateSessionDataSuccess is answered. On a fresh store both texts
  // read "<absent>", so the wait cannot end before they have been written.
  bool QueueSettled() {
    return !Session().IsReportInProgress() && Stored(TavGmSessionReporting::SentImpressionDataKey) == "{}" &&
           Stored(TavGmSessionReporting::UpdatedSessionDataKeysKey).empty();
  }
};

TEST_F(SessionTest, ForegroundTimeGoesOutAsARecordWhoseKeyIsThenConfirmed) {
  StartBackend();
  runtime.SetApplicationPaused(true);  // ends the time counted since start
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  // The start-up time has already produced traffic, so later counts are taken relative to this
  // one.
  const long sent = Count("updateSessionData");

  // Both notes share network and format but differ in their first text, which is what shows whose
  // text survives the merge.
  Session().SaveAdWatched(ImpressionData("g", "net", "banner", 2, 0.5));
  Session().SaveAdWatched(ImpressionData("g2", "net", "banner", 1, 0.25));
  PlayThenPause(12);
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 1));
  const std::string sessionData = LastForm("updateSessionData")["sessionData"];
  const auto records = Records(sessionData);
  ASSERT_EQ(records.size(), 1u) << sessionData;
  EXPECT_EQ(records[0].second, 12);
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // key depends on server time and is not compared.
  EXPECT_EQ(records[0].first.rfind(std::to_string(TavGm::PlayerId()) + "_", 0), 0u) << records[0].first;
  // The impressions merged by network and format; the first note's texts stay.
  auto queue = SentSessionDataContainer::FromJsonText(sessionData);
  // The merge adds 2 + 1 = 3 and 0.5 + 0.25 = 0.75. These fractions are exact in binary, so
  // comparing the text is stable.
  EXPECT_EQ(queue->SentImpressionDataList()[0].ImpressionData(),
            R"({"impressionDataList":[{"g":"g","n":"net","f":"banner","c":3,"r":0.75}]})");

  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  EXPECT_EQ(LastForm("updateSessionDataSuccess")["keys"], records[0].first);
  // JSON arrays compare element by element, so the fields must also arrive in this order.
  EXPECT_EQ(LastFieldOrder("updateSessionDataSuccess"),
            nlohmann::json({"clientApiVersion", "secretKey", "gameId", "keys"}));
  // The impressions and seconds now belong to the sent record. Left in storage, they would be
  // counted again in the next report.
  EXPECT_EQ(Stored(TavGmSessionReporting::RawImpressionDataKey), "{}");
  EXPECT_EQ(StoredDuration(), 0);
  EXPECT_TRUE(logs.Contains("UpdateSessionDataSuccess successful"));
}

TEST_F(SessionTest, BackgroundTimeIsNotCountedAndFocusActsLikePause) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  const long sent = Count("updateSessionData");

  PlayThenPause(4);
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 1));
  RunFor(20);  // in the background
  runtime.SetApplicationPaused(false);
  RunFor(6.2);
  runtime.SetApplicationFocused(false);
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 2));
  const auto records = Records(LastForm("updateSessionData")["sessionData"]);
  ASSERT_EQ(records.size(), 1u);
  // The 6.2 s are reported as 6 whole seconds. Counting the background would have given 26, and
  // the 4 s sent before are not repeated.
  EXPECT_EQ(records[0].second, 6);
  runtime.SetApplicationFocused(true);
}

TEST_F(SessionTest, AnIntervalInTheBackgroundCountsNothingAndRestartsNothing) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));

  // The seconds of every send the backend receives from here on. Nothing fails here, so each send
  // carries only records it is the first to carry. (Two records made within one second of server
  // time share their key, so keys cannot tell them apart.)
  int total = 0;
  // Carries over from one collect to the next, so a send that arrives between two calls is picked
  // up by the following one.
  long seen = Count("updateSessionData");
  // Runs the given virtual seconds and adds up the durations of each send that arrives meanwhile.
  auto collect = [&](double seconds) {
    const double end = Now() + seconds;
    double nextCheck = 0;
    RunUntil(
        [&] {
          // Looks four times per virtual second instead of at every step. LastForm shows only the
          // latest request, so two sends between two looks would lose the seconds of the first;
          // the check on the count below catches that.
          if (Now() >= nextCheck) {
            nextCheck = Now() + 0.25;
            if (const long count = Count("updateSessionData"); count != seen) {
              EXPECT_EQ(count, seen + 1) << "one send at a time";
              seen = count;
              for (const auto& [key, duration] : Records(LastForm("updateSessionData")["sessionData"]))
                total += duration;
            }
          }
          return Now() >= end;
        },
        seconds + 1);
  };
  struct Background {
    const char* name;
    std::function<void(bool)> enter;  // true: into the background, false: back to the front
  };
  const Background ways[] = {
      {"paused", [&](bool on) { runtime.SetApplicationPaused(on); }},
      // Out of focus the frame loop's clocks run on, so only the reporter keeps that time out.
      {"out of focus", [&](bool on) { runtime.SetApplicationFocused(!on); }},
  };
  for (const Background& way : ways) {
    SCOPED_TRACE(way.name);
    total = 0;
    way.enter(false);
    collect(20);
    way.enter(true);
    collect(45);  // the 30-second interval comes round while in the background
    // The interval report must not start the stopwatch again, or the rest of the 45 s would be
    // counted as play.
    EXPECT_FALSE(Session().IsStopwatchRunning());
    way.enter(false);
    collect(2);
    way.enter(true);
    // Leaves time for the report of the last 2 s to arrive before the total is read.
    collect(5);
    // 20 + 2 = 22. The 45 s and 5 s spent in the background must add nothing.
    EXPECT_EQ(total, 22) << "foreground seconds only, each once";
    // From paused to out of focus with no time between.
    runtime.SetApplicationPaused(false);
    // Leaves the application out of focus, the state that enter(false) of the second way undoes.
    // On the second pass both calls only repeat the state already in force.
    runtime.SetApplicationFocused(false);
  }
  runtime.SetApplicationFocused(true);
}

TEST_F(SessionTest, IntervalReportsEveryThirtySecondsOfPlay) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  // A short report, played only to restart the interval at a moment the test can observe.
  PlayThenPause(2);
  // The report's success starts the interval afresh, in the step that ends the report.
  ASSERT_TRUE(RunUntil([&] { return !Session().IsReportInProgress(); }, 5));
  const double restartedAt = Now();
  ASSERT_TRUE(Session().IsIntervalRoutineRunning());
  runtime.Step(0.0);  // the routine's first step, which starts its 30 s, at the same virtual time
  // Play begins at the same virtual time as the interval, so the interval's record must hold the
  // full 30 s.
  runtime.SetApplicationPaused(false);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 5));  // its confirmation, in real time
  const long sent = Count("updateSessionData");
  Hold(*server, "updateSessionData");
  // The wait for the confirmation may have used up part of the interval. If it took 0.5 virtual
  // seconds, 29.5 remain.
  ExpectSentAgainAfter(30.0 - (Now() - restartedAt));
  Release(*server, "updateSessionData");
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 1, 5));
  EXPECT_TRUE(logs.Contains("Interval arrived. Send Session Data!"));
  const auto records = Records(LastForm("updateSessionData")["sessionData"]);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].second, 30);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  // The interval's own report starts the next interval, so reporting goes on without another
  // pause.
  EXPECT_TRUE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionTest, FailedSendsKeepTheQueueAndKeysAndAreRetried) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  const long sent = Count("updateSessionData");
  const long confirmed = Count("updateSessionDataSuccess");

  // Each request fails just once, so the first retry of each gets through.
  Fault("fail", "updateSessionData", 1);
  Fault("fail", "updateSessionDataSuccess", 1);
  PlayThenPause(5);
  // The count includes requests the server fails: sent + 1 is the failed send and sent + 2 its
  // retry.
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 1));
  EXPECT_TRUE(logs.Contains("ReportSessionForNewMarketing FAILED!\nresponseCode: 500"));
  // The record stays in the stored queue after the failure, which is what lets the retry send it
  // unchanged.
  const auto queued = Records(Stored(TavGmSessionReporting::SentImpressionDataKey));
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].second, 5);
  EXPECT_FALSE(Session().IsReportInProgress());
  EXPECT_FALSE(Session().IsIntervalRoutineRunning());  // paused until a report succeeds

  // The retry 10 s later sends the same record, then the failed confirmation is retried.
  ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 2, 15));
  // Key and duration are both equal: the retry repeats the stored record and neither makes a new
  // one nor adds the seconds waited.
  EXPECT_EQ(Records(LastForm("updateSessionData")["sessionData"]), queued);
  ASSERT_TRUE(RunUntilSent("updateSessionDataSuccess", confirmed + 1));
  EXPECT_TRUE(logs.Contains("NotifyServer FAILED!"));
  // The accepted key stays stored after the failed confirmation, so the next attempt can send it
  // again.
  EXPECT_EQ(Stored(TavGmSessionReporting::UpdatedSessionDataKeysKey), queued[0].first);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 15));
  EXPECT_EQ(LastForm("updateSessionDataSuccess")["keys"], queued[0].first);
  EXPECT_TRUE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionTest, KeysAcceptedWhileAConfirmationIsInFlightStayForTheNextOne) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  const long sent = Count("updateSessionData");
  // Holds back only the confirmation; sends of session data are still answered.
  Hold(*server, "updateSessionDataSuccess");

  PlayThenPause(2);
  ASSERT_TRUE(AwaitHeld(*server, "updateSessionDataSuccess"));
  const std::string firstKey = LastForm("updateSessionDataSuccess")["keys"];
  runtime.SetApplicationPaused(false);
  RunForWhileHeld(0.6);
  runtime.SetApplicationPaused(true);  // accepted while the first confirmation still waits for its answer
  ASSERT_TRUE(RunUntil([&] { return !Session().IsReportInProgress(); }, 5));
  // A confirmation in flight does not block a new report, unlike a report in flight.
  ASSERT_EQ(Count("updateSessionData"), sent + 2);
  const auto second = Records(LastForm("updateSessionData")["sessionData"]);
  ASSERT_EQ(second.size(), 1u);
  // Accepted keys are joined with commas, oldest first, and the new one is appended while the
  // first is still being confirmed.
  ASSERT_EQ(Stored(TavGmSessionReporting::UpdatedSessionDataKeysKey), firstKey + "," + second[0].first);

  Release(*server, "updateSessionDataSuccess");
  // Waits for any change of the stored text, not for the expected one, so a wrong result shows up
  // in the comparison below instead of as a timeout.
  ASSERT_TRUE(RunUntil(
      [&] { return Stored(TavGmSessionReporting::UpdatedSessionDataKeysKey) != firstKey + "," + second[0].first; },
      10));
  // Success removes only the keys that request carried. Clearing the whole list would leave the
  // second record unconfirmed for good.
  EXPECT_EQ(Stored(TavGmSessionReporting::UpdatedSessionDataKeysKey), second[0].first);
}

TEST_F(SessionTest, WhatAnEarlierRunLeftIsSentWhenTheBackendInitializes) {
  // Two records share a key (two reports within one second): both must go after one success.
  engine::Settings().SetString(TavGmSessionReporting::SentImpressionDataKey,
                               R"({"impressionDataList":[{"k":"9_100","d":3,"i":"{}"},{"k":"9_100","d":4,"i":"{}"}]})");
  engine::Settings().SetString(TavGmSessionReporting::UpdatedSessionDataKeysKey, "9_50");
  // Seconds and impressions that the earlier run had not yet turned into a record.
  engine::Settings().SetInt(TavGmSessionReporting::SessionDurationKey, 7);
  engine::Settings().SetString(TavGmSessionReporting::RawImpressionDataKey,
                               R"({"impressionDataList":[{"g":"","n":"NaN","f":"","c":2,"r":0.0}]})");
  StartBackend();
  ASSERT_TRUE(RunUntilSent("updateSessionData", 1));
  const std::string sessionData = LastForm("updateSessionData")["sessionData"];
  const auto records = Records(sessionData);
  // The two queued records come first in their stored order, followed by one made from the stored
  // 7 s and impressions.
  ASSERT_EQ(records.size(), 3u) << sessionData;
  EXPECT_EQ(records[0], (std::pair<std::string, int>("9_100", 3)));
  EXPECT_EQ(records[1], (std::pair<std::string, int>("9_100", 4)));
  EXPECT_EQ(records[2].second, 7);
  // The impressions travel as JSON text inside a JSON string, so their quotes appear escaped in
  // the outer text.
  EXPECT_NE(sessionData.find(R"(\"n\":\"NaN\")"), std::string::npos) << sessionData;
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  // The key left from the earlier run leads, then the records' keys in queue order. The shared key
  // is listed once per record, hence twice.
  EXPECT_EQ(LastForm("updateSessionDataSuccess")["keys"], "9_50,9_100,9_100," + records[2].first);
}

TEST_F(SessionTest, ImpressionsOfAnEarlierRunSurviveANewNote) {
  engine::Settings().SetString(TavGmSessionReporting::RawImpressionDataKey,
                               R"({"impressionDataList":[{"g":"","n":"NaN","f":"","c":2,"r":0.0}]})");
  StartOffline();
  Session().SaveAdWatched(AdFormat::Banner);
  // Native is refused with a log line and leaves the stored count alone: 2 from the earlier run
  // plus 1 for the banner gives 3, not 4.
  Session().SaveAdWatched(AdFormat::Native);
  EXPECT_TRUE(logs.Contains("Enter a valid AdFormat! Current AdFormat: Native"));
  EXPECT_EQ(Stored(TavGmSessionReporting::RawImpressionDataKey),
            R"({"impressionDataList":[{"g":"","n":"NaN","f":"","c":3,"r":0.0}]})");
}

TEST_F(SessionTest, WithoutTheBackendDurationsAccumulateInStorage) {
  StartOffline();
  runtime.SetApplicationPaused(true);
  // Read after the pause, so it already holds the time since start and the expectations below are
  // plain differences.
  const int start = StoredDuration();
  PlayThenPause(5);
  EXPECT_EQ(StoredDuration(), start + 5);
  runtime.SetApplicationPaused(false);
  RunFor(3);
  runtime.SetApplicationFocused(false);
  // 5 + 3 = 8: without a report the total keeps growing over several stays in the foreground.
  EXPECT_EQ(StoredDuration(), start + 8);
  runtime.SetApplicationFocused(true);
  RunFor(2);
  runtime.RunQuitPath();  // quitting counts as going to the background
  EXPECT_EQ(StoredDuration(), start + 10);
  // Offline, only the seconds accumulate; no record is queued until a report can be made.
  EXPECT_EQ(Stored(TavGmSessionReporting::SentImpressionDataKey), "<absent>");
}

TEST_F(SessionTest, UnreadableStoredQueueIsReplacedWithoutBlockingNewRecords) {
  // Three kinds of damage: text that is no JSON, a list whose entries lack a key or have the wrong
  // type, and an object where the list should be.
  const std::vector<std::string> stored = {
      "not json",
      R"({"impressionDataList":[{"d":3},{"k":5,"d":"x"},"junk"]})",
      R"({"impressionDataList":{"k":"x"}})",
  };
  for (const std::string& text : stored) {
    SCOPED_TRACE(text);
    // The first text is in place before the backend starts; the other two are stored while it is
    // running.
    engine::Settings().SetString(TavGmSessionReporting::SentImpressionDataKey, text);
    if (!server) {
      StartBackend();
      runtime.SetApplicationPaused(true);  // ends the time counted since start
      RunFor(1);
    }
    const long sent = Count("updateSessionData");
    PlayThenPause(3);
    ASSERT_TRUE(RunUntilSent("updateSessionData", sent + 1));
    const auto records = Records(LastForm("updateSessionData")["sessionData"]);
    // Nothing from the damaged text is carried along; the new 3 s record goes out alone.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].second, 3);
    ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  }
}

TEST_F(SessionTest, OverlappingReportsAreRefusedWhileOneIsInFlight) {
  StartBackend();
  runtime.SetApplicationPaused(true);
  ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 30));
  Hold(*server, "updateSessionData");
  PlayThenPause(2);
  ASSERT_TRUE(AwaitHeld(*server, "updateSessionData"));
  ASSERT_TRUE(Session().IsReportInProgress());
  runtime.SetApplicationPaused(false);
  // The 1.2 s end up as 1 whole second in the stored total below.
  RunForWhileHeld(1.2);
  runtime.SetApplicationPaused(true);
  EXPECT_TRUE(logs.Contains("Task Is Already Running!"));
  Release(*server, "updateSessionData");
  ASSERT_TRUE(RunUntil([&] { return !Session().IsReportInProgress(); }, 10));
  EXPECT_EQ(StoredDuration(), 1);  // the refused report's second waits in storage for the next one
}

TEST_F(SessionTest, LegacyMarketingSendsOneSummaryAndResetsTheCounters) {
  // These settings turn on the legacy path, which sends one updateSession summary in place of
  // queued records.
  StartBackend({"--settings", LegacySettingsFile()});
  ASSERT_TRUE(TavGm::GameSettings().LegacyMarketingEnabled());
  runtime.SetApplicationPaused(true);
  // Lets the summary of the start-up time go out before the baseline is taken.
  RunFor(1);
  const long sent = Count("updateSession");

  Session().SaveAdWatched(AdFormat::Banner);
  Session().SaveAdWatched(AdFormat::Banner);
  Session().SaveAdWatched(AdFormat::RewardedVideo);
  // Revenue is sent as whole numbers with the fraction dropped, not rounded: 0.004 becomes "0" and
  // 2.7 becomes "2".
  Session().UpdateEstimatedAdRevenue(0.004, "banner");
  Session().UpdateEstimatedAdRevenue(2.7, "rewarded_video");
  PlayThenPause(5);
  ASSERT_TRUE(RunUntilSent("updateSession", sent + 1));
  nlohmann::json form = LastForm("updateSession");
  EXPECT_EQ(form["duration"], "5");
  EXPECT_EQ(form["bannerWatched"], "2");
  EXPECT_EQ(form["rewardedWatched"], "1");
  EXPECT_EQ(form["interstitialWatched"], "0");
  EXPECT_EQ(form["estBannerRevenue"], "0");
  EXPECT_EQ(form["estRewardedRevenue"], "2");
  EXPECT_EQ(form["estInterstitialRevenue"], "0");
  EXPECT_EQ(StoredDuration(), 0);
  EXPECT_EQ(Stored(TavGmSessionReporting::RawImpressionDataKey), "{}");

  // A second round with no ads shows that the counters were reset: it reports only its own 3 s and
  // zeros.
  PlayThenPause(3);
  ASSERT_TRUE(RunUntilSent("updateSession", sent + 2));
  form = LastForm("updateSession");
  EXPECT_EQ(form["duration"], "3");
  EXPECT_EQ(form["bannerWatched"], "0");
  EXPECT_EQ(form["estRewardedRevenue"], "0");
  // The record queue and its interval take no part in legacy marketing.
  EXPECT_EQ(Count("updateSessionData"), 0);
  EXPECT_FALSE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionTest, RevenueNotesAreIgnoredOutsideLegacyMarketing) {
  StartOffline();
  Session().UpdateEstimatedAdRevenue(1.0, "banner");
  EXPECT_TRUE(logs.Contains("Can not update estimated ad revenues because legacy marketing is not enabled!"));
}

}  // namespace
}  // namespace reporting_test
