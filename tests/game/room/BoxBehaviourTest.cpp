// The box in the room: opening state, highlight flashes, foam, and the return to its room place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/FoamBehaviour.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;

constexpr float Frame = 0.02f;
// Matches the scale given to the band in the box template below; the tape must return to it.
const glm::vec3 BandScale{1, 2, 1};

// Writes its own small foam, box and room templates, then builds the room and one box from the
// catalogue. A box has two levels that move separately: root is the whole box travelling through
// the room, and box sits on the BoxModel child, whose local position, band and foam the tests
// change.
struct BoxBehaviourTest : RoomFixture {
  BoxBehaviourTest() {
    // Has to come before templates that name render components, such as the box's MeshRenderer,
    // are built.
    engine::RegisterRenderComponents();
    // This template has one piece while the foam inside the box has two, so the number of pieces
    // tells fresh foam from the original.
    Write(
        "Items/Foam",
        R"({"name": "FreshFoam", "active": false, "children": [{"name": "Piece", "components": [{"type": "FoamBehaviour"}]}]})");
    // Foam pieces start inside the box's solid collider, as in the game's box.
    Write("Items/Box", R"({"name": "Box", "children": [{"name": "Mount"},
      {"name": "BoxModel", "components": [{"type": "BoxBehaviour", "band": "@band", "foam": "@foam", "foamTemplate": "Items/Foam"},
                                          {"type": "MeshRenderer"}, {"type": "Rigidbody", "isKinematic": true},
                                          {"type": "Collider", "shape": "Box", "size": [1, 1, 1]}],
       "children": [{"name": "Band", "id": "band", "scale": [1, 2, 1]},
                    {"name": "Foam", "id": "foam", "active": false, "children": [
                      {"name": "P0", "position": [0.2, 0.2, 0], "scale": 0.1, "components": [{"type": "FoamBehaviour"}, {"type": "Rigidbody", "isKinematic": true},
                                                   {"type": "Collider", "shape": "Box"}]},
                      {"name": "P1", "position": [-0.2, 0.2, 0], "scale": 0.1, "components": [{"type": "FoamBehaviour"}, {"type": "Rigidbody", "isKinematic": true},
                                                   {"type": "Collider", "shape": "Box"}]}]}]}]})");
    // The room's floor is under the place, level with the bottom of a box standing there.
    const nlohmann::json room = {
        {"name", "Room"},
        {"components", {{{"type", "RoomBoxLocationController"}, {"boxLocations", {"@p0"}}}}},
        {"children",
         {{{"name", "P0"}, {"id", "p0"}, {"position", {3, 0, 0}}, {"components", {{{"type", "LocationBehaviour"}}}}},
          {{"name", "Floor"},
           {"position", {0, -1, 0}},
           {"components", {{{"type", "Collider"}, {"shape", "Box"}, {"size", {20, 1, 20}}}}}}}}};
    // The floor's collider is centred at y -1 and is 1 high, so its top is at -0.5. That is the
    // bottom of a box of height 1 standing at y 0.
    Write("Levels/Room", room.dump());
    std::string error;
    // Building the room brings its RoomBoxLocationController into being, which the tests then
    // reach through Instance().
    EXPECT_NE(engine::Assets::Instantiate("Levels/Room", nullptr, &error), nullptr) << error;
    catalogue = Catalogue();
    root = catalogue->GetBox(1);
    box = root->GetComponentInChildren<BoxBehaviour>();
  }

  // The added 0.5 rounds to the nearest frame. Without it a quotient such as 0.12 / 0.02 could
  // come out just under 6 and lose a frame.
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }
  // Places the box and lets it arrive and record its room place.
  void Placed() {
    // A failed assertion leaves this helper but not the calling test, which then goes on with an
    // unplaced box.
    ASSERT_TRUE(RoomBoxLocationController::Instance()->PlaceItem(root->GetTransform()));
    // The move takes 2 s and the place is recorded just after it, so 2.2 s covers both.
    Run(2.2f);
  }
  glm::vec3 RootPosition() const { return root->GetTransform().Position(); }
  // Counts inactive pieces too, as the foam is inactive until it is activated.
  int FoamPieces() const { return static_cast<int>(runtime.FindObjectsOfType<FoamBehaviour>(true).size()); }
  engine::GameObject* Model() const { return box->ItemBehaviour()->Model(); }

  std::shared_ptr<ItemDataSO> catalogue;
  engine::GameObject* root = nullptr;
  BoxBehaviour* box = nullptr;
};

TEST_F(BoxBehaviourTest, OnlyOpeningAnimationsOpenTheBoxEvenWithoutAnAnimator) {
  struct Case {
    BoxAnimType type;
    bool opens;
  };
  for (const Case c :
       {Case{BoxAnimType::Default, false}, Case{BoxAnimType::Closing, false}, Case{BoxAnimType::Disappear, false},
        Case{BoxAnimType::Opening, true}, Case{BoxAnimType::OpeningSquish, true}}) {
    SCOPED_TRACE(BoxAnimTypeName(c.type));
    // A new box for each case, since the open state of the one before would carry over. The
    // template has no Animator and no frame is stepped, so PlayAnimation itself must set the
    // state.
    BoxBehaviour& fresh = *catalogue->GetBox(0)->GetComponentInChildren<BoxBehaviour>();
    fresh.PlayAnimation(c.type);
    EXPECT_EQ(fresh.IsOpen(), c.opens);
  }
}

TEST_F(BoxBehaviourTest, InitializeHidesTheItemAndPlacementRecordsTheRoomPlaceAfterTheMove) {
  ASSERT_NE(box->ItemBehaviour(), nullptr);
  EXPECT_FALSE(Model()->ActiveSelf());
  ASSERT_TRUE(RoomBoxLocationController::Instance()->PlaceItem(root->GetTransform()));
  Run(2.0f);
  // At the end of the 2 s move the item does not know its box yet; the link and the room place
  // follow within the next 0.2 s.
  EXPECT_EQ(box->ItemBehaviour()->Box(), nullptr);
  Run(0.2f);
  EXPECT_EQ(box->RoomPosition(), RootPosition());
  EXPECT_EQ(box->ItemBehaviour()->Box(), root);
}

TEST_F(BoxBehaviourTest, TheFirstFlashComesAfterFiveToNineteenSecondsAndFadesBack) {
  // Dark enough for a flash towards white to stand out: the red channel has to rise from 0.2 to
  // about 1 and come back.
  const glm::vec4 dark{0.2f, 0.2f, 0.2f, 1};
  engine::Renderer& renderer = *box->GetGameObject().GetComponent<engine::Renderer>();
  renderer.GetMaterial().SetColor(dark);
  ASSERT_TRUE(RoomBoxLocationController::Instance()->PlaceItem(root->GetTransform()));
  // A firstChange of -1 means that no flash has been seen yet.
  float firstChange = -1, brightest = 0, elapsed = 0;
  // Watches for 1.5 s after the first change, so the flash can reach its peak and fade, and gives
  // up after 21 s if none comes.
  while (elapsed < 21.0f && (firstChange < 0 || elapsed < firstChange + 1.5f)) {
    runtime.Step(Frame);
    elapsed += Frame;
    const float r = renderer.GetMaterial().GetColor().r;
    // Time counts from PlaceItem, so the 2 s move is part of the wait. The margin of 1e-4 keeps
    // float noise from passing for a flash.
    if (r > dark.r + 1e-4f && firstChange < 0) firstChange = elapsed;
    brightest = std::max(brightest, r);
  }
  ASSERT_GT(firstChange, 0) << "no flash within 20 s";
  EXPECT_GE(firstChange, 5.0f);
  // The extra 0.1 s leaves room for the frame length and for the brightening to become measurable.
  EXPECT_LT(firstChange, 19.1f);
  EXPECT_NEAR(brightest, 1.0f, 0.01f);
  EXPECT_NEAR(renderer.GetMaterial().GetColor().r, dark.r, 1e-4f);

  // Stopped (the hand took the box): no flash for the longest wait.
  box->StopHighLightEffect();
  // Longer than the longest wait of 19 s, so a flash that was still scheduled would have begun by
  // now.
  Run(21.0f);
  EXPECT_NEAR(renderer.GetMaterial().GetColor().r, dark.r, 1e-4f);
}

TEST_F(BoxBehaviourTest, FoamBurstsOutOfTheBoxAndEveryPieceIsGoneSevenSecondsLater) {
  Placed();
  box->FoamActivate();
  ASSERT_NE(box->Foam(), nullptr);
  EXPECT_TRUE(box->Foam()->ActiveSelf());
  // These are raw pointers, good until the pieces are destroyed at 7 s; after that the test goes
  // by the count alone.
  const auto pieces = runtime.FindObjectsOfType<FoamBehaviour>(true);
  ASSERT_EQ(pieces.size(), 2u);
  const float startY = pieces[0]->GetTransform().Position().y;
  // The pieces are released about 1 s after the activation. At 0.9 s they are still kinematic and
  // in place, and at 1.02 s they are moving.
  Run(0.9f);
  EXPECT_TRUE(pieces[0]->Rigidbody()->IsKinematic());
  EXPECT_FLOAT_EQ(pieces[0]->GetTransform().Position().y, startY);
  Run(0.12f);
  ASSERT_FALSE(pieces[0]->Rigidbody()->IsKinematic());
  // An impulse of 1 to 5 on a mass of 1: straight up at 1 to 5 m/s, less the gravity of a step or two.
  for (FoamBehaviour* piece : pieces) {
    EXPECT_GT(piece->Rigidbody()->Velocity().y, 0.5f);
    EXPECT_LE(piece->Rigidbody()->Velocity().y, 5.0f);
    EXPECT_NEAR(piece->Rigidbody()->Velocity().x, 0.0f, 1e-3f) << "not pushed out sideways by the box it starts in";
  }
  Run(0.06f);
  EXPECT_GT(pieces[0]->GetTransform().Position().y, startY);
  Run(3.0f);
  // The floor's top at -0.5 plus half the height of a piece of size 0.1 gives -0.45.
  EXPECT_NEAR(pieces[0]->GetTransform().Position().y, -0.45f, 0.02f) << "fell through its box and landed on the floor";
  // 6.88 s after the activation both pieces still exist; the next 0.2 s pass the 7 s mark and
  // remove them.
  Run(2.8f);
  EXPECT_EQ(FoamPieces(), 2);
  Run(0.2f);
  EXPECT_EQ(FoamPieces(), 0);
}

TEST_F(BoxBehaviourTest, PuttingTheFoamAwayHoldsEveryPieceStill) {
  Placed();
  box->FoamActivate();
  Run(1.2f);
  const auto pieces = runtime.FindObjectsOfType<FoamBehaviour>(true);
  // Makes sure that the pieces were moving, or the check after FoamDeactivate would pass without
  // it having done anything.
  ASSERT_FALSE(pieces[0]->Rigidbody()->IsKinematic());
  box->FoamDeactivate();
  EXPECT_FALSE(box->Foam()->ActiveSelf());
  // A piece left to physics would go on falling while the foam is hidden, and would be out of
  // place when it is shown again.
  for (FoamBehaviour* piece : pieces) EXPECT_TRUE(piece->Rigidbody()->IsKinematic());
}

TEST_F(BoxBehaviourTest, AnUnopenedBoxReturnsAtOnceWithoutNewFoam) {
  Placed();
  const glm::vec3 home = box->RoomPosition();
  // Everything the return has to undo is upset first: the root is raised by 2, the box by 1 within
  // it, the tape is hidden and shrunk, and the item is shown.
  root->GetTransform().SetPosition(home + glm::vec3(0, 2, 0));
  box->GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
  box->Band()->GetGameObject().SetActive(false);
  box->Band()->SetLocalScale(glm::vec3(0.1f));
  Model()->SetActive(true);

  // Times from here: the box's local offset is gone by 0.8 s, the root is home with its tape
  // visible by 1.1 s, and by 1.6 s the tape has its full size, the item is hidden and physics is
  // on.
  box->GoRoomPosition();
  Run(0.1f);
  EXPECT_LT(RootPosition().y, home.y + 2.0f);  // already on its way
  Run(0.7f);
  EXPECT_NEAR(box->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
  Run(0.3f);
  EXPECT_NEAR(glm::distance(RootPosition(), home), 0.0f, 1e-4f);
  EXPECT_TRUE(box->Band()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(box->Rb()->IsKinematic());
  Run(0.5f);  // tape restored 1.5 s after the start
  EXPECT_NEAR(glm::distance(box->Band()->LocalScale(), BandScale), 0.0f, 1e-4f);
  EXPECT_FALSE(Model()->ActiveSelf());
  EXPECT_FALSE(box->Rb()->IsKinematic());
  Run(2.1f);
  // 3.7 s after the start physics is off again. It was on for about 2 s, long enough to settle,
  // and tweens can carry the box once more.
  EXPECT_TRUE(box->Rb()->IsKinematic());
  EXPECT_NEAR(box->GetTransform().Position().y, 0.0f, 0.02f) << "settled on the floor while its physics was on";
  Run(3.0f);
  // Two pieces means that the foam was left alone, as a replacement from the template would have
  // one.
  EXPECT_EQ(FoamPieces(), 2);  // the original, unused foam
}

TEST_F(BoxBehaviourTest, AnOpenedBoxLeftUndecidedClosesAfterASecondAndGetsFreshFoam) {
  Placed();
  const glm::vec3 home = box->RoomPosition();
  box->PlayAnimation(BoxAnimType::OpeningSquish);
  // Marks the foam as used, which is why this return replaces it while that of the unopened box
  // does not.
  box->FoamActivate();
  root->GetTransform().SetPosition(home + glm::vec3(0, 2, 0));
  Item& item = *box->ItemBehaviour()->Item();

  // Raises the menu's signal directly with this box's own item, so no menu has to exist.
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::ExitButtonClicked(), item);
  // An opened box waits 1 s, closes and then returns on the schedule of an unopened one. At 0.9 s
  // it is still open and at its height.
  Run(0.9f);
  EXPECT_TRUE(box->IsOpen());
  EXPECT_NEAR(RootPosition().y, home.y + 2.0f, 1e-4f);
  Run(0.2f);
  EXPECT_FALSE(box->IsOpen());
  Run(1.5f);  // tape restored 2.5 s after the exit; the used foam goes
  EXPECT_NEAR(glm::distance(RootPosition(), home), 0.0f, 1e-4f);
  EXPECT_EQ(box->Foam(), nullptr);
  // 5.5 s after the exit the box is still without foam; the replacement arrives by 5.7 s.
  Run(2.9f);
  EXPECT_EQ(box->Foam(), nullptr);
  Run(0.2f);
  ASSERT_NE(box->Foam(), nullptr);
  EXPECT_EQ(box->Foam()->Parent(), &box->GetGameObject());
  EXPECT_EQ(box->Foam()->GetTransform().LocalPosition(), glm::vec3(0.0f));
  // One piece, as in the template: the two used ones are gone and a single replacement was made.
  EXPECT_EQ(FoamPieces(), 1);
}

TEST_F(BoxBehaviourTest, ADisabledBoxIgnoresTheExitButton) {
  Placed();
  const glm::vec3 away = box->RoomPosition() + glm::vec3(0, 2, 0);
  root->GetTransform().SetPosition(away);
  box->SetEnabled(false);
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::ExitButtonClicked(), *box->ItemBehaviour()->Item());
  // An enabled box would be home by 2.6 s, so 3 s without movement shows that the signal was
  // ignored.
  Run(3.0f);
  EXPECT_EQ(RootPosition(), away);
}

TEST_F(BoxBehaviourTest, TheGamesBoxHasItsGripPointsTapeAndFoam) {
  const char* source = std::getenv("BW_SOURCE_DIR");
  // Required here, because this test reads the game's own assets in place of the templates the
  // fixture wrote.
  ASSERT_NE(source, nullptr);
  engine::Assets::SetRoot(std::string(source) + "/assets");
  // Without this, templates cached under the same names, such as Items/Box, could be returned
  // instead of the game's.
  engine::Assets::ClearCache();
  std::string error;
  auto games = ItemDataSO::Load("Items/Catalogue", &error);
  ASSERT_NE(games, nullptr) << error;
  engine::GameObject* built = games->GetBox(0);
  ASSERT_NE(built, nullptr);
  BoxBehaviour& gameBox = *built->GetComponentInChildren<BoxBehaviour>();
  // These references come from the template, so one that was renamed or left unset shows up here
  // as null.
  for (engine::Transform* point : {gameBox.CatchPoint(), gameBox.CatchLeftPoint(), gameBox.CatchRightPoint(),
                                   gameBox.Band(), gameBox.BandStartPoint()})
    EXPECT_NE(point, nullptr);
  ASSERT_NE(gameBox.Foam(), nullptr);
  EXPECT_FALSE(gameBox.Foam()->ActiveInHierarchy());
  std::vector<FoamBehaviour*> pieces;
  // The flag includes inactive objects; the foam is inactive until the box opens, so its pieces
  // would otherwise be missed.
  gameBox.Foam()->GetComponentsInChildren<FoamBehaviour>(pieces, true);
  EXPECT_FALSE(pieces.empty());
  for (FoamBehaviour* piece : pieces) {
    ASSERT_NE(piece->Rigidbody(), nullptr);
    EXPECT_TRUE(piece->Rigidbody()->IsKinematic());
  }
  ASSERT_NE(gameBox.Rb(), nullptr);
  EXPECT_TRUE(gameBox.Rb()->IsKinematic()) << "tweens carry a box until its physics is switched on";

  // Its animator answers the box's opening, closing and squish triggers, and its picture is the
  // category's.
  const auto* animator = gameBox.GetGameObject().GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The clips are matched by trigger text, so a misspelt trigger in the asset fails here under its
  // own name.
  for (const char* trigger : {"Default", "Opening", "Closing", "OpeningSquish", "Disappear"})
    EXPECT_TRUE(std::any_of(animator->Clips().begin(), animator->Clips().end(),
                            [trigger](const engine::AnimationClip& clip) { return clip.trigger == trigger; }))
        << trigger;
  gameBox.PlayAnimation(BoxAnimType::OpeningSquish);
  // Long enough for the squish clip to finish and hand over to the opening clip.
  Run(1.0f);
  EXPECT_EQ(animator->CurrentClip(), "Opening") << "the squish goes on into the opening";
  const engine::GameObject* lid = gameBox.GetGameObject().Find("LidLeft");
  ASSERT_NE(lid, nullptr);
  EXPECT_GT(lid->GetTransform().LocalEulerAngles().z, 90.0f) << "the lid stands open";
  const auto* picture = gameBox.GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->GetSprite());
  EXPECT_FALSE(picture->GetSprite().texture->IsFallback());
  EXPECT_NE(picture->GetSprite().texture->Name().find("Categories/Technology"), std::string::npos);
  EXPECT_LT(picture->Size().x, 0.6f) << "the picture keeps the template's size and fits on the box's face";
  // Comes last so that it covers loading, building and animating the box.
  EXPECT_FALSE(logs.Contains("Error"));
  EXPECT_FALSE(logs.Contains("Warning"));
}

}  // namespace
