/*
 * Follows the pre-permission overlay from a request signal to its closing: texts, buttons, glow,
 * the stored show count and the decision report. Later closes it directly, while Allow keeps it
 * open until the authorization status changes. The scene has no initialized backend, so a decision
 * made here leaves no report in the log, and the report's text is tested by building and sending
 * one by hand.
 */
#include "engine/core/SignalTestHook.h"
#include "navigation/common/IDFAAuthorizationOverlay.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "navigation/common/ATTCustomOverlayReport.h"
#include "tests/navigation/common/CommonUiScene.h"

namespace common_ui_test {
namespace {

using TarvoGM::TavGmIDFAController;

struct IDFAAuthorizationOverlayTest : CommonUiScene {
  // Goes through the controller's signal rather than calling Open on the manager, so the overlay
  // receives its parameters as in a real request. The half second lets the opening finish and the
  // glow begin to fade.
  void OpenByRequest() {
    engine::SignalTestHook::Raise(TavGmIDFAController::IDFACustomUiAuthorizationInitiated(), true, true);
    Seconds(0.5);
  }
  glm::vec4 GlowColor() const { return idfa->GlowImage->Color(); }
};

TEST_F(IDFAAuthorizationOverlayTest, OpeningCountsShowsTheDefaultTextsAndStartsTheGlow) {
  OpenByRequest();
  EXPECT_EQ(engine::Settings().GetInt("attOverlayTotalShowCountKey"), 1);
  EXPECT_EQ(idfa->HeaderText->GetText(),
            "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted by random ads later!");
  EXPECT_EQ(idfa->DescriptionText->GetText(), "97% of users want to see tailored ads.");
  EXPECT_TRUE(idfa->LaterButton->Interactable());
  EXPECT_TRUE(idfa->AllowButton->Interactable());
  EXPECT_TRUE(idfa->IsGlowing());
  EXPECT_LT(GlowColor().a, kGlowColor.a);  // fading towards transparent
}

TEST_F(IDFAAuthorizationOverlayTest, LaterClosesAtOnceAndRestoresTheGlow) {
  OpenByRequest();
  idfa->LaterButton->Click();
  EXPECT_FALSE(idfa->LaterButton->Interactable());
  EXPECT_FALSE(idfa->AllowButton->Interactable());
  EXPECT_FALSE(idfa->IsGlowing());
  // Stopping the glow keeps the colour but sets alpha to 1, not back to the 0.7 it started with.
  EXPECT_EQ(GlowColor(), glm::vec4(glm::vec3(kGlowColor), 1.0f));
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(IDFAAuthorizationOverlayTest, AllowStaysOpenUntilTheAuthorizationStatusChanges) {
  OpenByRequest();
  idfa->AllowButton->Click();
  EXPECT_FALSE(idfa->AllowButton->Interactable());
  EXPECT_FALSE(idfa->IsGlowing());
  EXPECT_EQ(GlowColor(), glm::vec4(glm::vec3(kGlowColor), 1.0f));
  // Four times the wait that is enough for Later to close the overlay, so a slow closing cannot
  // pass for staying open.
  Seconds(2.0);
  EXPECT_EQ(ActiveOverlay(), "IDFAAuthorizationOverlay");

  engine::SignalTestHook::Raise(TavGmIDFAController::AuthorizationStatusChanged(),
                                TarvoGM::Models::IDFAAuthorizationStatus::Authorized);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "");

  // Closed, it no longer listens: a later status change touches nothing.
  overlays->Open("LoadingOverlay");
  engine::SignalTestHook::Raise(TavGmIDFAController::AuthorizationStatusChanged(),
                                TarvoGM::Models::IDFAAuthorizationStatus::Denied);
  Seconds(0.5);
  EXPECT_EQ(ActiveOverlay(), "LoadingOverlay");
}

TEST_F(IDFAAuthorizationOverlayTest, EachOpeningCountsAndEachClickRunsOnce) {
  int laterCalls = 0;
  idfa->LaterButton->OnClick().Subscribe([&] { ++laterCalls; });
  for (int opening = 1; opening <= 3; ++opening) {
    OpenByRequest();
    ASSERT_EQ(ActiveOverlay(), "IDFAAuthorizationOverlay");
    idfa->LaterButton->Click();
    // The overlay has to be closed before the next round, or the next request would wait instead
    // of opening it.
    Seconds(0.5);
  }
  EXPECT_EQ(engine::Settings().GetInt("attOverlayTotalShowCountKey"), 3);
  EXPECT_EQ(laterCalls, 3);  // the overlay's own handler was not connected again on each opening
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(IDFAAuthorizationOverlayTest, TheShowCountIsOnDiskAsSoonAsTheOverlayOpens) {
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/idfa-overlay-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path file = std::filesystem::path(dir) / "settings.db";
  // Keeps the fixture's in-memory store aside while a file-backed one takes its place.
  auto inMemory = engine::SetSettings(engine::SettingsStore::Open(file));

  OpenByRequest();  // and no save of the game's own after it
  std::string error;
  // A second, read-only store sees only what has reached the file, so a count still held in the
  // first store's memory would fail the check.
  const auto onDisk = engine::SettingsStore::OpenReadOnly(file, error);
  ASSERT_NE(onDisk, nullptr) << error;
  EXPECT_EQ(onDisk->GetInt("attOverlayTotalShowCountKey"), 1);

  // Putting the in-memory store back releases the file-backed one before its directory is deleted.
  engine::SetSettings(std::move(inMemory));
  std::filesystem::remove_all(dir);
}

TEST_F(IDFAAuthorizationOverlayTest, TheDecisionWaitsForTheBackendClient) {
  OpenByRequest();
  idfa->LaterButton->Click();
  Seconds(0.5);
  EXPECT_FALSE(TarvoGM::TavGm::IsInitialized());
  EXPECT_FALSE(logs.Contains("ATTCustomOverlay event Reported!"));
}

TEST_F(IDFAAuthorizationOverlayTest, TheReportWritesBothLinesWithItsValues) {
  using Game::TarvoTemplates::UI::Common::Scripts::Models::ATTCustomOverlayReport;
  // The arguments turn up in the text below as Result, AtStart, IsInitial and ShowCount, with the
  // flags written as True and False.
  ATTCustomOverlayReport report = ATTCustomOverlayReport::Make("Allow", true, false, 3);
  EXPECT_EQ(report.AbTestId, 0);  // no backend configuration yet
  report.AbTestId = 12;
  report.AbTestGroup = 2;
  report.Send();  // no analytics controller and no attribution bridge: only the log lines
  const char* details = "\nAbTestId: 12\nAbTestGroup: 2\nResult: Allow\nAtStart: True\nIsInitial: False\nShowCount: 3";
  EXPECT_EQ(logs.Count(std::string("ATTCustomOverlay event Reported!") + details), 2);  // also inside the second line
  EXPECT_EQ(logs.Count(std::string("AppsFlyer - ATTCustomOverlay event Reported!") + details), 1);
}

}  // namespace
}  // namespace common_ui_test
