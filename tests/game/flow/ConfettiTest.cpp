/*
 * Plays a confetti object with two delayed batches on the virtual clock and checks when its
 * particle systems start and when the end of the launch is reported. The object comes from a
 * template written into the fixture's temporary assets folder. Launch and SceneHasConfetti are
 * static, so the cases reach the confetti without naming an object. The last case drives it
 * through a level's completion instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "game/flow/ConfettiBehaviour.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using namespace flow_test;

struct ConfettiTest : FlowScene {
  ConfettiTest() {
    engine::RegisterRenderComponents();
    // The "@" references match the ids of the children below. The systems do not play on awake, so
    // a playing one was started by the confetti, and they loop, so they are still playing when a
    // later check looks.
    std::ofstream(assets / "Confetti.json") << R"({
      "name": "Confetti",
      "components": [ { "type": "ConfettiBehaviour", "delayAfterSequence": 0.3, "batches": [
          { "confettis": ["@first"], "delay": 0.01 },
          { "confettis": ["@second", "@third"], "delay": 0.5 } ] } ],
      "children": [
        { "name": "First", "id": "first", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": true } ] },
        { "name": "Second", "id": "second", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": true } ] },
        { "name": "Third", "id": "third", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": true } ] } ] })";
    // Kept in the base fixture's list, which disconnects it on teardown before this fixture's
    // memory goes away.
    connections.push_back(engine::Connect(S::ConfettiBehaviour::LaunchEnd(), [this] { ++launchEnds; }));
  }

  engine::GameObject& Spawn() {
    std::string error;
    engine::GameObject* object = engine::Assets::Instantiate("Confetti", nullptr, &error);
    EXPECT_NE(object, nullptr) << error;
    return *object;
  }
  static bool Playing(engine::GameObject& confetti, const char* child) {
    return confetti.Find(child)->GetComponent<engine::ParticleSystem>()->IsPlaying();
  }

  int launchEnds = 0;
};

TEST_F(ConfettiTest, BatchesPlayInOrderAfterTheirDelays) {
  EXPECT_FALSE(S::ConfettiBehaviour::SceneHasConfetti());
  S::ConfettiBehaviour::Launch();  // nobody listens: nothing happens
  engine::GameObject& confetti = Spawn();
  EXPECT_TRUE(S::ConfettiBehaviour::SceneHasConfetti());

  S::ConfettiBehaviour::Launch();
  EXPECT_TRUE(Playing(confetti, "First")) << "a delay of 0.01 s or less plays in the same frame";
  EXPECT_FALSE(Playing(confetti, "Second"));
  const double second = SecondsUntil([&] { return Playing(confetti, "Second"); });
  // SecondsUntil advances in frames of 0.05 s, so timings are compared with a tolerance of two
  // frames, 0.1 s.
  EXPECT_NEAR(second, 0.5, 2 * kFrame);
  EXPECT_TRUE(Playing(confetti, "Third"));
  EXPECT_EQ(launchEnds, 0);
  const double end = SecondsUntil([&] { return launchEnds > 0; });
  // This count starts when the second batch is seen playing, so it measures delayAfterSequence
  // alone, not the whole 0.8 s.
  EXPECT_NEAR(end, 0.3, 2 * kFrame);
}

TEST_F(ConfettiTest, ALaunchDuringASequenceStartsItOver) {
  engine::GameObject& confetti = Spawn();
  S::ConfettiBehaviour::Launch();
  Seconds(0.3);
  S::ConfettiBehaviour::Launch();
  const double second = SecondsUntil([&] { return Playing(confetti, "Second"); });
  // Had the first sequence gone on, the second batch would have played 0.2 s after the relaunch. A
  // full 0.5 s shows that the delays started again from zero.
  EXPECT_NEAR(second, 0.5, 2 * kFrame);
  Seconds(2);
  // The two further seconds outlast the remaining 0.3 s, so a report from the abandoned sequence
  // would have been counted here as well.
  EXPECT_EQ(launchEnds, 1);
}

TEST_F(ConfettiTest, ADisabledConfettiDoesNotPlay) {
  engine::GameObject& confetti = Spawn();
  confetti.GetComponent<S::ConfettiBehaviour>()->SetEnabled(false);
  EXPECT_FALSE(S::ConfettiBehaviour::SceneHasConfetti());
  S::ConfettiBehaviour::Launch();
  EXPECT_FALSE(Playing(confetti, "First"));
}

TEST_F(ConfettiTest, LevelCompletionCelebratesSuccessAndReportsAfterItsRealTimeDelay) {
  engine::GameObject& confetti = Spawn();
  engine::GameObject& levelObject = runtime.CreateObject("Level");
  auto& level = levelObject.AddComponent<S::LevelBehaviour>();
  engine::Time::SetTimeScale(0);  // the level's end does not wait for game time

  level.Complete(false, 1.0f);
  EXPECT_FALSE(Playing(confetti, "First"));
  double reported = SecondsUntil([&] { return !events.empty(); });
  EXPECT_NEAR(reported, 1.0, 2 * kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"Completed(false)"});

  // Without this the next wait would find the old event and return 0 at once.
  events.clear();
  level.Complete(true, 0.5f);
  // The first batch starts within the Complete call, before a frame runs and although game time
  // stands still.
  EXPECT_TRUE(Playing(confetti, "First"));
  reported = SecondsUntil([&] { return !events.empty(); });
  EXPECT_NEAR(reported, 0.5, 2 * kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"Completed(true)"});
  engine::Time::SetTimeScale(1);
}

}  // namespace
