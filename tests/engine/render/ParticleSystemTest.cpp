/*
 * Steps particle systems through simulated time and checks how many particles live, how they move
 * and when a system counts as playing. The fixture configures a system while its object is
 * inactive, then activates it; tests advance it with the runtime or call Emit and Simulate
 * directly. Automatic emission waits for simulated time to pass, while Emit adds particles at
 * once. The last test reads settings from JSON through the asset system instead.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "tests/engine/render/SceneFixture.h"

namespace {

using engine::ParticleSystem;

struct ParticleSystemTest : ::testing::Test {
  ParticleSystem& Make(ParticleSystem::Settings settings) {
    engine::GameObject& object = scene.Make("Particles", {0, 1, 0});
    object.SetActive(false);  // settings first: playOnAwake acts when the object goes live
    auto& system = object.AddComponent<ParticleSystem>();
    system.GetSettings() = settings;
    // A fixed seed makes random values repeat from run to run.
    system.SetSeed(42);
    object.SetActive(true);
    return system;
  }
  // One burst at time zero, no continuous rate and a fixed lifetime of 0.5 s make the particle
  // counts exact. Tests alter the returned settings before handing them to Make.
  static ParticleSystem::Settings Burst(int count, float duration = 1, bool looping = false) {
    ParticleSystem::Settings s;
    s.duration = duration;
    s.looping = looping;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.startLifetime = {0.5f, 0.5f};
    return s;
  }
  render_test::SceneFixture scene;
};

TEST_F(ParticleSystemTest, BurstEmitsOnTheFirstFrameAndParticlesDieAtTheirLifetime) {
  ParticleSystem& system = Make(Burst(30));
  EXPECT_TRUE(system.IsPlaying());
  scene.runtime.Step(0.1);
  EXPECT_EQ(system.ParticleCount(), 30u);
  scene.runtime.Step(0.3);
  EXPECT_EQ(system.ParticleCount(), 30u);
  scene.runtime.Step(0.2);  // 0.6 s: past the 0.5 s lifetime
  EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingWhenItsCycleEndedAndTheLastParticleDied) {
  ParticleSystem& system = Make(Burst(5, 0.2f));
  scene.runtime.Step(0.25);  // cycle over, particles still alive
  // The 0.2 s cycle is over, but a system counts as playing while its particles live. The next two
  // steps take the time to 0.75 s, past their 0.5 s lifetime, and only then does it stop.
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), 5u);
  scene.runtime.StepFrames(2, 0.25);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemBurstsOncePerCycleEvenWithinOneLongFrame) {
  ParticleSystem::Settings s = Burst(4, 0.1f, true);
  // Particles outlive the test, so the count is the number of bursts times four.
  s.startLifetime = {10, 10};
  ParticleSystem& system = Make(s);
  scene.runtime.Step(0.05);
  EXPECT_EQ(system.ParticleCount(), 4u);
  // Time goes from 0.05 s to 0.35 s and crosses the cycle starts at 0.1, 0.2 and 0.3 s. Three more
  // bursts of four on top of the first give 16.
  scene.runtime.Step(0.3);  // covers the starts of three more cycles
  EXPECT_EQ(system.ParticleCount(), 16u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButKeepsParticlesClearRemovesThemPlayRestarts) {
  ParticleSystem::Settings s = Burst(0, 1, true);
  // Burst(0) still leaves an entry with a count of zero; clearing the list leaves the rate as the
  // only source.
  s.bursts.clear();
  s.rateOverTime = 100;
  s.startLifetime = {5, 5};
  ParticleSystem& system = Make(s);
  scene.runtime.Step(0.1);
  const std::size_t afterPlay = system.ParticleCount();
  // 100 per second over 0.1 s gives 10; the margin of one allows for rounding at the frame's edge.
  EXPECT_NEAR(static_cast<double>(afterPlay), 10.0, 1.0);
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  scene.runtime.Step(0.1);
  // The 5 s lifetime rules out deaths here, so an unchanged count means that nothing was emitted
  // after Stop.
  EXPECT_EQ(system.ParticleCount(), afterPlay);
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0u);
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  scene.runtime.Step(0.1);
  EXPECT_GT(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmitWorksWhileStoppedAndRespectsTheParticleLimit) {
  ParticleSystem::Settings s = Burst(0);
  s.playOnAwake = false;
  s.maxParticles = 8;
  ParticleSystem& system = Make(s);
  EXPECT_FALSE(system.IsPlaying());
  system.Emit(5);
  EXPECT_EQ(system.ParticleCount(), 5u);
  // Only three of these five fit under the limit of 8; the rest are dropped.
  system.Emit(5);
  EXPECT_EQ(system.ParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheSystemFlyAlongItsForwardAndFall) {
  ParticleSystem::Settings s = Burst(20);
  s.shape = ParticleSystem::Shape::Point;
  s.startSpeed = {2, 2};
  s.gravity = 1;
  ParticleSystem& system = Make(s);
  system.GetTransform().SetEulerAngles({0, 90, 0});  // forward becomes +X
  // No step has run, so the burst of 20 is still waiting and the front particle is the one emitted
  // here, after the turn.
  system.Emit(1);
  // Copied by value, because the particle in the list changes when Simulate runs.
  const ParticleSystem::Particle p0 = system.Particles().front();
  EXPECT_NEAR(p0.position.y, 1.0f, 1e-5f);
  EXPECT_NEAR(p0.velocity.x, 2.0f, 1e-4f);
  system.Simulate(0.1f);
  const ParticleSystem::Particle p1 = system.Particles().front();
  // A gravity setting of 1 means standard gravity: 9.81 * 0.1 s = 0.981 downwards.
  EXPECT_NEAR(p1.velocity.y, -0.981f, 1e-3f);
  EXPECT_GT(p1.position.x, p0.position.x);
}

TEST_F(ParticleSystemTest, UnscaledSystemRunsWhileGameTimeIsPaused) {
  ParticleSystem::Settings scaled = Burst(3);
  ParticleSystem::Settings unscaled = scaled;
  unscaled.useUnscaledTime = true;
  ParticleSystem& a = Make(scaled);
  ParticleSystem& b = Make(unscaled);
  // A time scale of zero makes scaled time stand still, so the first system never reaches its
  // burst while the second still sees 0.1 s pass.
  engine::Time::SetTimeScale(0);
  scene.runtime.Step(0.1);
  EXPECT_EQ(a.ParticleCount(), 0u);
  EXPECT_EQ(b.ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectClearsItsParticles) {
  ParticleSystem& system = Make(Burst(10));
  scene.runtime.Step(0.1);
  // Deactivation takes effect at once: the particles are gone and playing has ended without
  // another step.
  system.GetGameObject().SetActive(false);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
}

}  // namespace

namespace {

// Wraps one component's JSON in a minimal object and instantiates it from memory, so no file is
// needed. Returns null and fills the error when the component is rejected.
engine::GameObject* FromJson(const std::string& components, std::string* error) {
  engine::Template t{"Particles.json", nlohmann::json::parse(R"({"name": "P", "components": [)" + components + "]}")};
  return engine::Assets::Instantiate(t, nullptr, error);
}

TEST(ParticleSystemJson, ReadsRangesBurstsAndShapeAndNamesBadFields) {
  render_test::SceneFixture scene;
  std::string error;
  engine::GameObject* object = FromJson(R"({"type": "ParticleSystem", "startSpeed": [4, 2], "startSize": 0.5,
      "bursts": [{"time": 0.5, "count": 12}, {"count": 3}], "shape": "Sphere", "looping": false})",
                                        &error);
  ASSERT_NE(object, nullptr) << error;
  const auto& s = object->GetComponent<engine::ParticleSystem>()->GetSettings();
  // The range was written as [4, 2]; its ends are put in order, so min is 2 and max is 4. A single
  // number is accepted for a range as well.
  EXPECT_EQ(s.startSpeed.min, 2.0f);
  EXPECT_EQ(s.startSpeed.max, 4.0f);
  EXPECT_EQ(s.startSize.min, 0.5f);
  ASSERT_EQ(s.bursts.size(), 2u);
  EXPECT_EQ(s.bursts[0].time, 0.5f);
  EXPECT_EQ(s.bursts[0].count, 12);
  // A burst without a time starts at zero. A count, by contrast, is required, as the second bad
  // case below shows.
  EXPECT_EQ(s.bursts[1].time, 0.0f);
  EXPECT_EQ(s.shape, engine::ParticleSystem::Shape::Sphere);

  const struct {
    const char* json;
    const char* field;
  } bad[] = {
      {R"({"type": "ParticleSystem", "startSpeed": "fast"})", "/startSpeed"},
      {R"({"type": "ParticleSystem", "bursts": [{"time": 0}]})", "/bursts"},
      {R"({"type": "ParticleSystem", "shape": "Donut"})", "/shape"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(FromJson(c.json, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

}  // namespace
