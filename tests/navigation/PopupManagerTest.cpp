/*
 * Checks how the popup manager picks the next popup from its waiting list and what holds it back.
 * Register adds an entry, at the back for Queue and at the front for Stack, and a routine opens
 * the front entry some frames later, once no popup is active. The master switch, the black list of
 * the current panel and the panel's own animations can delay that, and a popup they bar goes to
 * the front whatever its type. Open skips the list. Most tests therefore register, run frames, and
 * compare the active popup and the waiting types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

struct PopupManagerTest : ::testing::Test, NavigationScene {
  PopupManagerTest() {
    // Records the Opening signal, so a popup is listed when it starts to open and not when its
    // animation ends.
    connection = engine::Connect(popups->Opening(), [this](const std::string& type) { opened.push_back(type); });
  }
  // Lists the waiting types from front to back, which is the order they will open in; an entry
  // without parameters shows as a question mark.
  std::vector<std::string> WaitingTypes() const {
    std::vector<std::string> types;
    for (const auto& info : popups->WaitList()) types.push_back(info.Params ? info.Params->ContentType : "?");
    return types;
  }
  // Closes the active popup and runs until the next one has opened (or nothing did).
  void CloseActiveAndSettle() {
    popups->Close();
    // Covers the closing of about 0.2 s, the fixed step after it and the frames the list routine
    // needs to activate the next popup.
    Seconds(0.5);
  }
  // Replaces the whole list of types barred while the given panel is open.
  void Blacklist(const std::string& panel, std::vector<std::string> types) {
    popups->PanelBlackList[panel] = TarvoNavigation::PopupManager::ListContainer(std::move(types));
  }
  std::vector<std::string> opened;
  engine::Connection connection;
};

TEST_F(PopupManagerTest, QueuedPopupsOpenOneAfterAnother) {
  popups->Register("A", M::NavigationType::Queue);
  popups->Register("B", M::NavigationType::Queue);
  EXPECT_EQ(ActivePopup(), "");  // the list routine starts on the next frame
  Frames(2);
  EXPECT_EQ(ActivePopup(), "A");
  EXPECT_EQ(WaitingTypes(), std::vector<std::string>{"B"});
  EXPECT_EQ(popups->ActiveParams()->ContentType, "A");
  EXPECT_EQ(std::dynamic_pointer_cast<M::PopupParams>(popups->ActiveParams())->SortingOrder, 15);

  Seconds(0.4);
  popups->Register("C", M::NavigationType::Queue);  // behind B
  Frames(3);
  EXPECT_EQ(ActivePopup(), "A");
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"B", "C"}));

  popups->Close();
  const int closeFrames = FramesUntil([&] { return ActivePopup() == ""; });
  // Closing lasts 0.2 s, which is 20 frames; the tolerance allows one frame either way.
  EXPECT_NEAR(closeFrames * kFrame, 0.2, 0.015);
  // One fixed step of real time, then the routine's first frame and its end-of-frame test.
  const int nextFrames = FramesUntil([&] { return ActivePopup() == "B"; });
  EXPECT_GE(nextFrames, 2);
  EXPECT_LE(nextFrames, 5);
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "C");
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PopupManagerTest, StackedPopupGoesAheadOfTheQueue) {
  popups->Open("A");
  popups->Register("B", M::NavigationType::Queue);
  popups->Register("C", M::NavigationType::Stack);
  // Both wait behind the open A; C was registered later but as Stack, so it stands ahead of B.
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"C", "B"}));
  Seconds(0.4);
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "C");
}

TEST_F(PopupManagerTest, AllPopupsClosedFollowsTheLastClose) {
  int allClosed = 0;
  engine::Connection c = engine::Connect(popups->AllPopupsClosed(), [&] { ++allClosed; });
  popups->Register("A");
  Seconds(0.4);
  EXPECT_EQ(allClosed, 0);
  popups->Close();
  // Just past the closing time: the popup is gone, but the signal waits until the list has been
  // found empty after the fixed step.
  Seconds(0.21);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_EQ(allClosed, 0);
  Seconds(0.1);
  EXPECT_EQ(allClosed, 1);
  EXPECT_TRUE(popups->IsQueueStackEmpty());
}

TEST_F(PopupManagerTest, BlacklistedPopupWaitsAtTheFrontUntilAPanelAllowsIt) {
  Blacklist("GamePanel", {"B"});
  panels->Open("GamePanel");
  popups->Register("A", M::NavigationType::Queue);
  Frames(2);
  ASSERT_EQ(ActivePopup(), "A");
  popups->Register("B", M::NavigationType::Queue);
  // B was registered as Queue; being barred on this panel, it was turned into a Stack entry and
  // put at the front.
  EXPECT_EQ(popups->WaitList().PeekStack().Params->NavigationType, M::NavigationType::Stack);
  // With a barred popup at the front the list cannot open at once, so C goes to the front too.
  popups->Register("C", M::NavigationType::Queue);
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"C", "B"}));
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "C");
  CloseActiveAndSettle();
  // B stands at the front and is barred here, so nothing opens.
  EXPECT_EQ(ActivePopup(), "");
  // The routine looks no further than the front entry and does not drop it, however long it waits.
  Seconds(1.0);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_EQ(WaitingTypes(), std::vector<std::string>{"B"});

  panels->ChangePanel("MainMenuPanel");
  // Covers the panel change with its fixed step, after which the waiting B opens without a new
  // Register.
  Seconds(0.2);
  EXPECT_EQ(ActivePanel(), "MainMenuPanel");
  EXPECT_EQ(ActivePopup(), "B");
}

TEST_F(PopupManagerTest, BlacklistedPopupAheadOfTheListHoldsEarlierRegistrations) {
  Blacklist("GamePanel", {"B"});
  panels->Open("GamePanel");
  popups->Register("A", M::NavigationType::Queue);
  popups->Register("B", M::NavigationType::Queue);  // before the list routine ran
  Seconds(0.5);
  EXPECT_EQ(ActivePopup(), "");
  // B jumped ahead before A could open, so A is held as well, although the panel does not bar it.
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"B", "A"}));
  panels->ChangePanel("MainMenuPanel");
  Seconds(0.2);
  EXPECT_EQ(ActivePopup(), "B");
}

TEST_F(PopupManagerTest, ForcedPopupOpensPastTheBlacklist) {
  Blacklist("GamePanel", {"B"});
  panels->Open("GamePanel");
  popups->Open("A");
  popups->Register(std::make_shared<M::PopupParams>("B", M::NavigationType::Queue, true));
  // Being forced does not replace the open A; it only lifts the black list when B's turn comes.
  Seconds(0.4);
  EXPECT_EQ(ActivePopup(), "A");
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "B");
  // The panel that bars B is still open, so the force flag alone let it through.
  EXPECT_EQ(ActivePanel(), "GamePanel");
}

TEST_F(PopupManagerTest, MasterSwitchHoldsEvenForcedPopups) {
  // The switch stops the whole list, whatever the flags of its entries.
  popups->ShouldOpenPopup = false;
  popups->Register("A", M::NavigationType::Queue);
  popups->Register(std::make_shared<M::PopupParams>("B", M::NavigationType::Queue, true));
  Seconds(1.0);
  EXPECT_EQ(ActivePopup(), "");
  // Neither could open at once, so both went to the front: the later one first.
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"B", "A"}));
  popups->ShouldOpenPopup = true;
  // No new Register is needed: the waiting routine notices the switch within two frames.
  Frames(2);
  EXPECT_EQ(ActivePopup(), "B");
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "A");
}

TEST_F(PopupManagerTest, NoDuplicatePopupIsDiscardedWhileWaitingOrOpen) {
  popups->NoDuplicates.List = {"B"};
  popups->Open("A");
  popups->Register("B");
  // The first B is still waiting behind A, so this second one is dropped and logged.
  popups->Register("B");
  EXPECT_EQ(logs.Count("Same content with type B exists in queue. Discarding..."), 1);
  EXPECT_EQ(WaitingTypes(), std::vector<std::string>{"B"});
  Seconds(0.4);
  CloseActiveAndSettle();
  ASSERT_EQ(ActivePopup(), "B");
  // An open popup counts as a duplicate too, although the list itself is empty by now.
  popups->Register("B");
  EXPECT_EQ(logs.Count("Same content with type B exists in queue. Discarding..."), 2);
  EXPECT_TRUE(popups->IsQueueStackEmpty());
  // Other popups may queue twice.
  popups->Register("C");
  popups->Register("C");
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"C", "C"}));
}

TEST_F(PopupManagerTest, RestoreShowsAPreviousPopupAgainAheadOfTheWaitingOnes) {
  // B is defined but has never been opened, so there are no earlier parameters to show again;
  // neither refused call leaves an entry behind.
  EXPECT_FALSE(popups->Restore("B", 1));
  EXPECT_TRUE(logs.Contains("ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!"));
  EXPECT_FALSE(popups->Restore("Undefined", 1));
  EXPECT_TRUE(popups->IsQueueStackEmpty());

  auto first = std::make_shared<M::PopupParams>("B");
  first->OpenCallback = [] {};
  popups->Register(first);
  Seconds(0.4);
  CloseActiveAndSettle();
  popups->Open("A");
  popups->Register("C", M::NavigationType::Queue);
  // B has been open before, so it goes to the front, ahead of C, and the information is handed to
  // the view when it opens.
  EXPECT_TRUE(popups->Restore("B", std::string("round two")));
  EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"B", "C"}));
  Seconds(0.4);
  CloseActiveAndSettle();
  ASSERT_EQ(ActivePopup(), "B");
  EXPECT_EQ(Popup("B").Params(), first);  // the parameters of its last opening
  EXPECT_EQ(std::any_cast<std::string>(Popup("B").restoreInfo), "round two");
  CloseActiveAndSettle();
  EXPECT_EQ(ActivePopup(), "C");
}

TEST_F(PopupManagerTest, PopupWaitsForThePanelsOwnAnimations) {
  panels->Open("AnimatedPanel");
  popups->Register("A");
  // The panel is open but still reports unfinished animations, which hold the list for as long as
  // they last.
  Seconds(1.0);
  EXPECT_EQ(ActivePopup(), "");
  animatedPanel->Finish();
  Frames(2);
  EXPECT_EQ(ActivePopup(), "A");
}

TEST_F(PopupManagerTest, UndefinedPopupInTheListDoesNotHoldTheOthers) {
  popups->Register("Nowhere");
  popups->Register("A");
  // The undefined entry reaches the front first, is logged and removed, and A follows.
  Seconds(0.1);
  EXPECT_TRUE(logs.Contains("Content Definition could NOT be found!"));
  EXPECT_EQ(ActivePopup(), "A");
  EXPECT_TRUE(popups->IsQueueStackEmpty());
}

TEST_F(PopupManagerTest, CloseByTypeLeavesAnotherPopupOpen) {
  popups->Open("A");
  popups->Close("B");
  popups->CloseNow("B");
  EXPECT_EQ(logs.Count("Popup is NOT active: B"), 2);
  // A closing started by mistake would take about 0.2 s, so it would show by now.
  Seconds(0.5);
  EXPECT_EQ(ActivePopup(), "A");
  popups->CloseNow("A");
  EXPECT_EQ(ActivePopup(), "");
}

TEST_F(PopupManagerTest, OpenShowsAPopupAtOnceOverAnother) {
  popups->Open("A");
  EXPECT_EQ(popups->Open("B"), &Popup("B"));
  EXPECT_EQ(ActivePopup(), "B");
  // A keeps its object active underneath, although the manager now treats B as the active popup.
  EXPECT_TRUE(Popup("A").GetGameObject().ActiveSelf());
}

TEST_F(PopupManagerTest, CloseButtonClickGoesThroughTheManager) {
  popups->Open("A");
  popups->CloseButtonClicked();  // hidden while opening
  // Long enough for the opening to end, and for a closing to show if the first click had been
  // accepted.
  Seconds(0.35);
  EXPECT_EQ(ActivePopup(), "A");
  popups->CloseButtonClicked();
  Seconds(0.25);
  EXPECT_EQ(ActivePopup(), "");
}

}  // namespace
