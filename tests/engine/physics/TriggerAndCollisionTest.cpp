/*
 * Checks which contact events reach components, how often, and with which other object. Most tests
 * put a ContactRecorder on the objects involved, run the clock and read its counters and tags
 * afterwards. Triggers report overlap without collision, solid colliders report enter and exit,
 * and ignored layers or pairs let bodies pass through each other. One test also changes the world
 * from inside a handler, while events are being delivered.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_testing::ContactRecorder;
using physics_testing::PhysicsFixture;

// Gate and Runner both carry a ContactRecorder, so a test can compare what the two sides heard.
struct TriggerTest : PhysicsFixture {
  // A trigger gate at the origin, like the run's end trigger.
  engine::GameObject* Gate() {
    return Spawn({{"name", "Gate"},
                  {"tag", "RunnerEnd"},
                  {"components",
                   {{{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 2, 1}}, {"isTrigger", true}},
                    {{"type", "ContactRecorder"}}}}});
  }
  engine::GameObject* Runner(bool kinematic) {
    // Gravity is off, so a dynamic runner stays level with the gate instead of dropping past it.
    return Spawn({{"name", "Runner"},
                  {"tag", "Player"},
                  {"position", {-4, 0, 0}},
                  {"components",
                   {{{"type", "Rigidbody"}, {"isKinematic", kinematic}, {"useGravity", false}},
                    {{"type", "Collider"}, {"shape", "Capsule"}, {"radius", 0.3}, {"height", 1.6}},
                    {{"type", "ContactRecorder"}}}}});
  }
};

TEST_F(TriggerTest, ABodyPassingThroughReportsEnterOnceAndExitOnceWithTheOthersTag) {
  // Both rounds cross the same gate: a tween writes the Transform of the first runner, while
  // physics moves the second by its velocity.
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic runner moved by a tween" : "dynamic runner with a velocity");
    engine::GameObject* gate = Gate();
    engine::GameObject* runner = Runner(kinematic);
    if (kinematic) engine::tweens::MoveX(runner->GetTransform(), 4, 2);
    else runner->GetComponent<engine::Rigidbody>()->SetVelocity({4, 0, 0});
    // Either runner needs about two seconds from x = -4 to x = 4. The extra half second makes sure
    // the gate is well behind it.
    Run(2.5f);
    ASSERT_GT(runner->GetTransform().Position().x, 3.5f);
    const auto* seenByGate = gate->GetComponent<ContactRecorder>();
    const auto* seenByRunner = runner->GetComponent<ContactRecorder>();
    EXPECT_EQ(seenByGate->triggerEnters, 1);
    EXPECT_EQ(seenByGate->triggerExits, 1);
    // The shapes overlap from x = -0.8 to x = 0.8. At 4 units a second that is 0.4 s, or about 20
    // fixed steps, so more than five stays is a loose bound.
    EXPECT_GT(seenByGate->triggerStays, 5);
    // One entry for the enter and one for the exit, since stay events add no tag.
    EXPECT_EQ(seenByGate->otherTags, (std::vector<std::string>{"Player", "Player"}));
    EXPECT_EQ(seenByRunner->triggerEnters, 1);
    EXPECT_EQ(seenByRunner->otherTags, (std::vector<std::string>{"RunnerEnd", "RunnerEnd"}));
    EXPECT_EQ(seenByGate->collisionEnters + seenByRunner->collisionEnters, 0) << "a trigger never collides";
    // The next round needs an empty track and recorders that start at zero.
    runtime.DestroyImmediate(*gate);
    runtime.DestroyImmediate(*runner);
  }
}

TEST_F(TriggerTest, AStaticColliderInATriggerReportsNothing) {
  Gate();
  engine::GameObject* post =
      Spawn({{"name", "Post"}, {"components", {{{"type", "Collider"}, {"shape", "Sphere"}, {"radius", 0.2}}}}});
  Run(0.5f);
  // Shows that the post really is in the world, so the zero below is not caused by a missing
  // collider.
  EXPECT_EQ(post->GetComponent<engine::Collider>()->IsInWorld(), true);
  EXPECT_EQ(runtime.FindObject("Gate")->GetComponent<ContactRecorder>()->triggerEnters, 0);
}

TEST_F(TriggerTest, HandlersMayDestroyOrDisableWhatTheyTouch) {
  // A pick-up that disables its own collider and destroys itself on the first touch.
  struct PickUp : engine::Component, engine::ITriggerEnterHandler {
    int touches = 0;
    void OnTriggerEnter(engine::Collider&) override {
      ++touches;
      // Done inside the callback on purpose: the event loop has to survive a collider being
      // switched off and its object being destroyed while it delivers events.
      GetGameObject().GetComponent<engine::Collider>()->SetEnabled(false);
      GetGameObject().GetRuntime().Destroy(GetGameObject());
    }
  };
  engine::GameObject* coin =
      Spawn({{"name", "Coin"},
             {"components", {{{"type", "Collider"}, {"shape", "Sphere"}, {"radius", 0.5}, {"isTrigger", true}}}}});
  // Added in code because this local type has no registered name for the JSON to use.
  auto& pickUp = coin->AddComponent<PickUp>();
  engine::GameObject* runner = Runner(true);
  engine::tweens::MoveX(runner->GetTransform(), 4, 1);
  // The Ref turns false once the component is gone, which a plain pointer could not tell.
  engine::Ref<PickUp> alive(&pickUp);
  int touches = 0;
  for (int i = 0; i < 100 && alive; ++i) {
    // Copied before the step, because the component may no longer exist after it. The copy
    // therefore misses touches from the final step, and the check below asks for at most one.
    touches = alive->touches;
    runtime.Step(0.02);
  }
  EXPECT_FALSE(alive);
  EXPECT_LE(touches, 1);
  // Gives the runner time to finish its tween, so a late exit event would be seen.
  Run(1);
  const auto* seenByRunner = runner->GetComponent<ContactRecorder>();
  EXPECT_EQ(seenByRunner->triggerEnters, 1);
  EXPECT_EQ(seenByRunner->triggerExits, 0) << "a collider that goes away leaves without an exit";
}

TEST_F(PhysicsFixture, ABoxLandingOnTheFloorCollidesOnceAndLiftingItEndsTheContact) {
  engine::GameObject* floor = Floor();
  // Recorders are added in code here, after both objects are already in the world.
  floor->AddComponent<ContactRecorder>();
  engine::GameObject* box = DynamicBox({0, 2, 0});
  box->SetTag("Box");
  auto& seen = box->AddComponent<ContactRecorder>();
  Run(3);
  // Three seconds include a long rest on the floor, so a contact that broke and formed again would
  // raise the count.
  EXPECT_EQ(seen.collisionEnters, 1) << "resting contact does not flicker";
  EXPECT_EQ(seen.collisionExits, 0);
  EXPECT_EQ(seen.lastEnter.GetGameObject().Tag(), "Floor");
  EXPECT_GT(seen.lastEnter.normal.y, 0.9f) << "the normal points from the floor towards the box";
  // This is the other object's velocity seen from the box: 0 minus a downward speed is positive.
  EXPECT_GT(seen.lastEnter.relativeVelocity.y, 3.0f) << "the floor rises towards the falling box";
  EXPECT_EQ(floor->GetComponent<ContactRecorder>()->otherTags, std::vector<std::string>{"Box"});

  box->GetTransform().SetPosition({0, 3, 0});
  // Five steps are enough to notice the lost contact and too few to fall the 2.5 units back to the
  // floor.
  Run(0.1f);
  EXPECT_EQ(seen.collisionExits, 1);
  EXPECT_EQ(floor->GetComponent<ContactRecorder>()->collisionExits, 1);
}

TEST_F(PhysicsFixture, IgnoredLayersAndIgnoredPairsPassThroughEachOther) {
  engine::GameObject* floor = Floor();
  // The floor is authored without a layer, so the test counts on it being on layer 0. The pair
  // holds in both orders.
  World().IgnoreLayerCollision(0, 9);
  EXPECT_TRUE(World().GetIgnoreLayerCollision(9, 0));
  engine::GameObject* ghost = DynamicBox({0, 2, 0}, "Ghost");
  ghost->SetLayer(9);
  engine::GameObject* box = DynamicBox({3, 2, 0});
  // Starts with its bottom face on the floor, so that a contact exists before the pair is ignored.
  engine::GameObject* loose = DynamicBox({-3, 0.5f, 0}, "Loose");
  Run(0.5f);
  ASSERT_NEAR(loose->GetTransform().Position().y, 0.5f, 0.02f);
  // Must end a contact already in place, even for a body lying still. Only this pair is affected:
  // the plain box stays on the floor.
  World().IgnoreCollision(*loose->GetComponent<engine::Collider>(), *floor->GetComponent<engine::Collider>());
  Run(1.0f);
  EXPECT_LT(ghost->GetTransform().Position().y, -2.0f) << "fell through the floor";
  EXPECT_LT(loose->GetTransform().Position().y, -1.0f) << "let go of the floor it rested on";
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
}

}  // namespace
