/*
 * Checks how pointer input becomes events on UI elements: which element under a point wins, which
 * handler gets each event, and when a press turns into a click or a drag. Tests build canvases and
 * elements, attach recorders that log "name:event" strings to a shared list, queue samples with
 * Down, MoveTo and Up, and deliver them with Route. Comparing the complete list checks the order
 * of events as well as their presence, so it is cleared when a test needs to look at a later stage
 * alone. RaycastTopmost checks hit testing without any gesture.
 */
#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::GameObject;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, LaterSiblingIsTopmost) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {200, 200}));
  Record(MakeElement("b", canvas, {100, 100}, {200, 200}));
  // Element b spans 100 to 300 on both axes and a spans 0 to 200, so this point lies in both,
  // while (50, 50) lies in a alone.
  Tap({150, 150});
  Tap({50, 50});
  // A tap ends with an exit, because a lifted finger is no longer over anything.
  EXPECT_EQ(events, (Events{"b:enter", "b:down", "b:up", "b:click", "b:exit",  //
                            "a:enter", "a:down", "a:up", "a:click", "a:exit"}));
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({900, 900}), nullptr);
}

TEST_F(EventSystemTest, HigherSortingOrderWinsOverCreationOrder) {
  // The canvas with the higher order is created first, so creation order alone would give the
  // opposite result.
  GameObject& high = MakeCanvas("high", 5).GetGameObject();
  GameObject& low = MakeCanvas("low", 0).GetGameObject();
  GameObject& inHigh = MakeElement("inHigh", high, {0, 0}, {100, 100});
  MakeElement("inLow", low, {0, 0}, {100, 100});
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &inHigh);

  // A nested canvas that overrides sorting is lifted above both.
  GameObject& popup = MakeCanvas("popup", 10, &low).GetGameObject();
  // The popup sits under low, whose order is 0. Its own order of 10 beats the 5 of high only while
  // the override is on.
  popup.GetComponent<engine::Canvas>()->SetOverrideSorting(true);
  GameObject& inPopup = MakeElement("inPopup", popup, {0, 0}, {100, 100});
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &inPopup);

  // Without the override it belongs to its parent canvas's order again.
  popup.GetComponent<engine::Canvas>()->SetOverrideSorting(false);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &inHigh);
}

// Each case makes the upper of two overlapping elements unable to catch the pointer.
TEST_F(EventSystemTest, PointerFallsThroughWhatCannotCatchIt) {
  struct Case {
    const char* name;
    std::function<void(GameObject& top)> disable;
  };
  const Case cases[] = {
      {"inactive object", [](GameObject& top) { top.SetActive(false); }},
      {"not a raycast target", [](GameObject& top) { top.GetComponent<Box>()->SetRaycastTarget(false); }},
      {"disabled graphic", [](GameObject& top) { top.GetComponent<Box>()->SetEnabled(false); }},
      {"group lets raycasts through",
       [](GameObject& top) { top.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }},
      {"parent group lets raycasts through",
       [](GameObject& top) { top.Parent()->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }},
      {"inactive parent", [](GameObject& top) { top.Parent()->SetActive(false); }},
      {"canvas disabled",
       [](GameObject& top) { top.Parent()->Parent()->GetComponent<engine::Canvas>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& lowerCanvas = MakeCanvas("lowerCanvas", 0).GetGameObject();
    GameObject& below = MakeElement("below", lowerCanvas, {0, 0}, {100, 100});
    GameObject& upperCanvas = MakeCanvas("upperCanvas", 1).GetGameObject();
    // The panel also covers the tested point, so it is made unable to catch the pointer. Otherwise
    // it would win in place of below once top drops out.
    GameObject& panel = MakeElement("panel", upperCanvas, {0, 0}, {500, 500}, false);
    GameObject& top = MakeElement("top", panel, {0, 0}, {100, 100});
    // Top has to win before it is disabled, or hitting below afterwards would prove nothing.
    ASSERT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &top);
    c.disable(top);
    EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &below);
    // The next case builds the same canvases again, so these must be gone at once or their
    // elements would still compete for the point.
    runtime.DestroyImmediate(upperCanvas);
    runtime.DestroyImmediate(lowerCanvas);
  }
}

TEST_F(EventSystemTest, GroupThatIgnoresParentsCatchesInsideAPassThroughGroup) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  GameObject& panel = MakeElement("panel", canvas, {0, 0}, {500, 500}, false);
  panel.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
  GameObject& child = MakeElement("child", panel, {0, 0}, {100, 100});
  // The child has no group of its own yet, so the panel's setting reaches it and nothing is hit.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), nullptr);
  // The new group blocks raycasts by default, and ignoring its parents keeps the panel's setting
  // from overruling that.
  child.AddComponent<engine::CanvasGroup>().SetIgnoreParentGroups(true);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &child);
}

TEST_F(EventSystemTest, MaskCutsOffWhatLiesOutsideIt) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  // Covers all the tested points, so a point that the masks cut off returns this element instead
  // of null.
  GameObject& behind = MakeElement("behind", canvas, {0, 0}, {1000, 1000});
  GameObject& area = MakeElement("area", canvas, {100, 100}, {200, 200}, false);
  area.AddComponent<engine::RectMask2D>();
  GameObject& inner = MakeElement("inner", area, {50, 50}, {100, 100}, false);
  inner.AddComponent<engine::RectMask2D>();                           // masks nest
  GameObject& row = MakeElement("row", inner, {-100, 0}, {400, 50});  // sticks out of both masks
  // Positions add up through the parents: area spans 100 to 300 on both axes, inner spans 150 to
  // 250, and row spans 50 to 450 in x and 150 to 200 in y. This point is inside all three.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({175, 175}), &row);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({120, 175}), &behind);  // inside area, outside inner
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({350, 175}), &behind);
  // Without masking, the row's own rect decides, and x = 350 is within its 50 to 450 although both
  // masks end before it.
  row.GetComponent<Box>()->SetMaskable(false);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({350, 175}), &row);
  area.GetComponent<engine::RectMask2D>()->SetEnabled(false);
  row.GetComponent<Box>()->SetMaskable(true);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({120, 175}), &behind);  // the inner mask still clips
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerUpTheChain) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  GameObject& card = MakeElement("card", canvas, {0, 0}, {300, 300});
  GameObject& icon = MakeElement("icon", card, {10, 10}, {50, 50});
  MakeElement("label", icon, {0, 0}, {20, 20});
  Record(card);
  Tap({15, 15});  // on the label, which has no handler, nor has the icon
  // Enter and exit go to every object the finger is over; the others to the first handler only.
  EXPECT_EQ(events, (Events{"card:enter", "card:down", "card:up", "card:click", "card:exit"}));
  EXPECT_EQ(card.GetComponent<Recorder>()->last.rawPointerPress.Get(), nullptr);  // cleared after the gesture
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElement) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {100, 100}));
  Record(MakeElement("b", canvas, {200, 0}, {100, 100}));

  Down({50, 50});
  MoveTo({250, 50});  // a drag of a, released over b
  Up({250, 50});
  Route();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:click"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:click"), 0);

  // Slide off and back on: the click still counts, as on a phone.
  events.clear();
  // Set above the 200 px slide, so the gesture stays a press and no drag events join the list.
  engine::EventSystem::SetDragThreshold(1000.0f);
  Down({50, 50});
  MoveTo({250, 50});
  // Delivers the slide onto b by itself. Moves waiting for the same Route are merged, so without
  // this call the return to a would hide a:exit and b:enter.
  Route();
  MoveTo({60, 50});
  Up({60, 50});
  Route();
  EXPECT_EQ(events,
            (Events{"a:enter", "a:down", "a:exit", "b:enter", "b:exit", "a:enter", "a:up", "a:click", "a:exit"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereSendsUpToThePressedElementOnly) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {100, 100}));
  Record(MakeElement("b", canvas, {200, 0}, {100, 100}));
  engine::EventSystem::SetDragThreshold(1000.0f);
  Down({50, 50});
  Up({250, 50});  // the finger jumped: no move sample in between
  Route();
  // The up goes to a because a was pressed, although the finger is now over b. There is no click,
  // and b gets nothing, not even an enter.
  EXPECT_EQ(events, (Events{"a:enter", "a:down", "a:up", "a:exit"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCarriesPressAndDelta) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Recorder& pad = Record(MakeElement("pad", canvas, {0, 0}, {500, 500}));
  Down({100, 100});
  MoveTo({105, 100});  // 5 px: not yet a drag
  Route();
  EXPECT_EQ(events, (Events{"pad:enter", "pad:down"}));

  MoveTo({115, 100});
  Route();
  EXPECT_EQ(events, (Events{"pad:enter", "pad:down", "pad:begindrag", "pad:drag"}));
  // The press position stays at the start of the gesture, while delta counts from the previous
  // sample: 115 - 105 = 10, not the 15 px since the press.
  EXPECT_EQ(pad.last.pressPosition, glm::vec2(100, 100));
  EXPECT_EQ(pad.last.position, glm::vec2(115, 100));
  EXPECT_EQ(pad.last.delta, glm::vec2(10, 0));
  EXPECT_TRUE(pad.last.dragging);

  MoveTo({115, 90});
  MoveTo({115, 90});  // no movement: no drag event
  Up({115, 90});
  Route();
  // The second pad:drag is the move from y = 100 to y = 90. The pad took both the press and the
  // drag, so releasing over it still clicks, and the drag ends after the click.
  EXPECT_EQ(events, (Events{"pad:enter", "pad:down", "pad:begindrag", "pad:drag", "pad:drag", "pad:up", "pad:click",
                            "pad:enddrag", "pad:exit"}));
}

// A drag handler above the pressed button takes the gesture over: the button is released unclicked.
TEST_F(EventSystemTest, MovesWithinAFrameArriveAsOneDragWithTheFramesMovement) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Recorder& pad = Record(MakeElement("pad", canvas, {0, 0}, {500, 500}));
  Down({100, 100});
  // These 20 px start the drag in an earlier frame, so the list cleared below does not mix enter,
  // down and begindrag with the merged move.
  MoveTo({120, 100});
  Route();
  events.clear();
  MoveTo({125, 100});
  MoveTo({130, 110});
  MoveTo({140, 120});
  Route();
  EXPECT_EQ(events, (Events{"pad:drag"}));
  // The merged delta runs from the last delivered position to the final one: (140, 120) - (120,
  // 100) = (20, 20).
  EXPECT_EQ(pad.last.delta, glm::vec2(20, 20));
  // A release between moves keeps its place: the press is never merged away.
  events.clear();
  MoveTo({150, 120});
  Up({150, 120});
  Down({300, 300});
  MoveTo({310, 300});
  MoveTo({320, 300});
  Route();
  // The move to (150, 120) is delivered before the release that follows it. The two moves after
  // the new press merge into one of 320 - 300 = 20 px, enough to begin a drag in the same frame.
  EXPECT_EQ(events, (Events{"pad:drag", "pad:up", "pad:click", "pad:enddrag", "pad:exit", "pad:enter", "pad:down",
                            "pad:begindrag", "pad:drag"}));
  EXPECT_EQ(pad.last.delta, glm::vec2(20, 0));
}

TEST_F(EventSystemTest, DragTakenByAnAncestorCancelsTheClick) {
  // Press and drag handling are split over two classes so that the drag has to find its handler on
  // an ancestor of the pressed object. Neither class logs to the shared list; they count calls.
  class DragOnly : public engine::Component, public engine::IDragHandler {
   public:
    void OnDrag(const engine::PointerEventData&) override { ++drags; }
    int drags = 0;
  };
  class PressOnly : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
   public:
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
    int downs = 0, ups = 0, clicks = 0;
  };
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  GameObject& list = MakeElement("list", canvas, {0, 0}, {500, 500});
  auto& scroll = list.AddComponent<DragOnly>();
  auto& button = MakeElement("button", list, {0, 0}, {100, 100}).AddComponent<PressOnly>();
  Down({50, 50});
  MoveTo({50, 80});
  Route();
  MoveTo({50, 60});
  // The finger is still over the button here, so the missing click comes from the drag takeover
  // and not from where the release happened.
  Up({50, 60});
  Route();
  // One drag per Route: the first moves from y = 50 to 80, the second from 80 to 60.
  EXPECT_EQ(scroll.drags, 2);
  EXPECT_EQ(button.downs, 1);
  EXPECT_EQ(button.ups, 1);  // once, when the drag took over
  EXPECT_EQ(button.clicks, 0);
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatIsBeingRouted) {
  class SelfDestruct : public engine::Component, public engine::IPointerDownHandler {
   public:
    void OnPointerDown(const engine::PointerEventData&) override {
      // Destroys the object whose handler is running, while the move and release of the same
      // gesture are still queued.
      GetGameObject().GetRuntime().DestroyImmediate(GetGameObject());
    }
  };
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  GameObject& doomed = MakeElement("doomed", canvas, {0, 0}, {100, 100});
  Record(doomed);
  doomed.AddComponent<SelfDestruct>();
  MakeElement("after", canvas, {200, 0}, {100, 100});
  Down({50, 50});
  MoveTo({250, 50});
  Up({250, 50});
  Route();
  // No up or exit follows, because the queued samples no longer have a pressed element to report
  // to.
  EXPECT_EQ(events, (Events{"doomed:enter", "doomed:down"}));

  // An element destroyed between press and release gets nothing more, and nothing breaks.
  events.clear();
  GameObject& brief = MakeElement("brief", canvas, {0, 0}, {100, 100});
  Record(brief);
  Down({50, 50});
  Route();
  // The press has already been delivered, so this covers an element that disappears between two
  // Route calls, not during one.
  runtime.DestroyImmediate(brief);
  Up({50, 50});
  Route();
  EXPECT_EQ(events, (Events{"brief:enter", "brief:down"}));
}

TEST_F(EventSystemTest, MultiTouchOffCountsOnlyTheFirstFinger) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {100, 100}));
  Record(MakeElement("b", canvas, {200, 0}, {100, 100}));
  engine::Input::SetMultiTouchEnabled(false);
  Down({50, 50}, 0);
  Down({250, 50}, 1);
  MoveTo({260, 50}, 1);
  Up({250, 50}, 1);
  Up({50, 50}, 0);
  Route();
  // Finger 1 went down while finger 0 was held, so its press, move and release are all dropped and
  // b logs nothing.
  EXPECT_EQ(events, (Events{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));

  // Once the first finger is lifted, the next finger to touch counts.
  events.clear();
  // This is the finger that was ignored above. What counts is being first to touch, not having id
  // 0.
  Tap({250, 50}, 1);
  EXPECT_EQ(events, (Events{"b:enter", "b:down", "b:up", "b:click", "b:exit"}));
}

TEST_F(EventSystemTest, MultiTouchOnRoutesEveryFinger) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {100, 100}));
  Record(MakeElement("b", canvas, {200, 0}, {100, 100}));
  Down({50, 50}, 0);
  Down({250, 50}, 1);
  Up({250, 50}, 1);
  Up({50, 50}, 0);
  Route();
  // Each finger keeps its own press: b is entered, clicked and left while a is still held, and a
  // still gets its click afterwards.
  EXPECT_EQ(events, (Events{"a:enter", "a:down", "b:enter", "b:down", "b:up", "b:click", "b:exit", "a:up", "a:click",
                            "a:exit"}));
}

TEST_F(EventSystemTest, SwitchingMultiTouchOffReleasesTheOtherFingersWithoutClicks) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  Record(MakeElement("a", canvas, {0, 0}, {100, 100}));
  Record(MakeElement("b", canvas, {200, 0}, {100, 100}));
  Down({50, 50}, 0);
  Down({250, 50}, 1);
  Route();
  events.clear();
  engine::Input::SetMultiTouchEnabled(false);
  // The second finger is let go within the setter, without a Route. Its element gets an up and an
  // exit, but no click.
  EXPECT_EQ(events, (Events{"b:up", "b:exit"}));
  Up({250, 50}, 1);  // the dropped finger's own release is ignored
  Up({50, 50}, 0);
  Route();
  // The list was not cleared, so it still starts with b's two events. The later release of finger
  // 1 adds nothing, and finger 0 completes its click as usual.
  EXPECT_EQ(events, (Events{"b:up", "b:exit", "a:up", "a:click", "a:exit"}));
}

TEST_F(EventSystemTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  GameObject& bar = MakeElement("bar", canvas, {0, 0}, {400, 20});
  auto* rect = bar.GetComponent<engine::RectTransform>();
  rect->SetAnchorMin(glm::vec2(0.5f));
  rect->SetAnchorMax(glm::vec2(0.5f));
  rect->SetPivot(glm::vec2(0.5f));
  rect->SetAnchoredPosition(glm::vec2(0.0f));  // centred on the screen (500, 1000)
  // Centred on (500, 1000) with size 400 by 20, the bar spans 300 to 700 in x and 990 to 1010 in
  // y.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({650, 1000}), &bar);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({500, 1150}), nullptr);

  bar.GetTransform().SetLocalEulerAngles({0, 0, 90});  // now upright, turned about its pivot
  // After a quarter turn the bar spans 490 to 510 in x and 800 to 1200 in y, so the two results
  // swap. Testing against the unrotated rect would fail here.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({650, 1000}), nullptr);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({500, 1150}), &bar);

  bar.GetTransform().SetLocalScale({1, 2, 1});  // 40 wide once upright
  // Scale applies along the bar's own axes, so doubling y widens the upright bar to 480 to 520 on
  // screen. 515 is inside and 525 is outside.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({515, 1000}), &bar);
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({525, 1000}), nullptr);
}

TEST_F(EventSystemTest, PointerOverGameObjectFollowsTheFinger) {
  GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  MakeElement("a", canvas, {0, 0}, {100, 100});
  EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
  Down({50, 50}, 3);
  Route();
  // Without an id the query accepts the finger that is down, here id 3. With an id it answers for
  // that finger alone, so 0 gives false.
  EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject(3));
  EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(0));
  MoveTo({500, 500}, 3);
  Route();
  // The finger is still down but has left the 100 by 100 element, so a touch alone is not enough.
  EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace ui_test
