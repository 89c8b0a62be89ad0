/*
 * Drives a runtime by hand, one virtual frame at a time, and checks object and component
 * lifecycles, parenting, scene unloading, application events, the clocks and services. Most
 * lifecycle tests attach a `Recorder`, whose callbacks append "name.Event" to a journal, and
 * compare that journal with the exact expected order. The service test uses a global journal
 * instead, because what it observes happens while the runtime itself is being destroyed.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every lifecycle call into a shared journal, tagged with its own name.
class Recorder : public engine::Component {
 public:
  // The journal is kept by reference and is still written to from `OnDestroy`, so it must outlive
  // the runtime that owns the component.
  Recorder(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) { _journal.push_back(_name + "." + what); }
  std::vector<std::string>& _journal;
  std::string _name;
};

struct RuntimeTest : ::testing::Test {
  std::vector<std::string> journal;  // declared first: components write to it during teardown
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(RuntimeTest, LifecycleRunsInOrderAndDestroyTakesEffectAtEndOfFrame) {
  auto& object = runtime.CreateObject("A");
  object.AddComponent<Recorder>(journal, "a");
  // `AddComponent` calls `Awake` and `OnEnable` before it returns; `Start` waits for the first
  // step.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  runtime.Step(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  journal.clear();
  engine::Ref<engine::GameObject> ref = &object;
  runtime.Destroy(object);
  EXPECT_TRUE(ref);  // still there until the frame ends
  runtime.Step(kFrame);
  EXPECT_FALSE(ref);
  // `Destroy` only marks the object. It still gets a full `Update` and `LateUpdate` in the next
  // step, then is disabled and destroyed at the end of that step, which also clears the `Ref`.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(RuntimeTest, InactiveObjectDefersAwakeUntilActivatedAndDeactivationDisablesChildren) {
  auto& parent = runtime.CreateObject("Parent");
  parent.SetActive(false);
  auto& child = runtime.CreateObject("Child", &parent);
  child.AddComponent<Recorder>(journal, "c");
  // `AddComponent` on an object below an inactive parent calls nothing yet. The child's own flag
  // stays true, and that is why activating the parent alone is enough to wake it.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // No frame was stepped while the child was active, so `Start` hasn't run and must not run in the
  // step below.
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "c.OnDisable");
  runtime.Step(kFrame);
  EXPECT_EQ(journal.back(), "c.OnDisable");  // no Start or Update while inactive
}

TEST_F(RuntimeTest, ReparentKeepsWorldPoseOrLocalPoseOnRequest) {
  auto& parent = runtime.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  auto& a = runtime.CreateObject("A");
  a.GetTransform().SetPosition({1, 2, 3});
  auto& b = runtime.CreateObject("B");
  b.GetTransform().SetPosition({1, 2, 3});

  // With true the local pose is recomputed so that the world position stays; with false the local
  // numbers stay and the world position follows the new parent.
  a.SetParent(&parent, true);
  b.SetParent(&parent, false);
  const glm::vec3 pa = a.GetTransform().Position();
  EXPECT_NEAR(pa.x, 1, 1e-4);
  EXPECT_NEAR(pa.y, 2, 1e-4);
  EXPECT_NEAR(pa.z, 3, 1e-4);
  // Local pose kept: (1,2,3) scaled by 2 and turned 90° about Y, then moved by the parent.
  const glm::vec3 pb = b.GetTransform().Position();
  // Scaling gives (2, 4, 6), the turn about Y takes z to x and x to -z, giving (6, 4, -2), and the
  // parent's offset of 10 makes it (16, 4, -2).
  EXPECT_NEAR(pb.x, 10 + 6, 1e-4);
  EXPECT_NEAR(pb.y, 4, 1e-4);
  EXPECT_NEAR(pb.z, -2, 1e-4);
  EXPECT_EQ(parent.Find("A"), &a);
}

TEST_F(RuntimeTest, DontDestroyOnLoadSurvivesUnloadScene) {
  auto& kept = runtime.CreateObject("Kept");
  runtime.DontDestroyOnLoad(kept);
  auto& gone = runtime.CreateObject("Gone");
  gone.AddComponent<Recorder>(journal, "g");
  engine::Ref<engine::GameObject> keptRef = &kept, goneRef = &gone;
  // Unloading destroys at once: the references and the journal are checked without stepping a
  // frame, unlike after `Destroy`.
  runtime.UnloadScene();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(journal.back(), "g.OnDestroy");
}

TEST_F(RuntimeTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  auto& object = runtime.CreateObject("A");
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  object.SetActive(false);
  EXPECT_EQ(runtime.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(runtime.FindObjectOfType<Recorder>(true), &recorder);
}

TEST_F(RuntimeTest, ApplicationEventsAndQuitPathReachComponentsOnce) {
  runtime.CreateObject("A").AddComponent<Recorder>(journal, "a");
  // Drops the `Awake` and `OnEnable` entries, so the journal holds just the application events.
  journal.clear();
  int quitting = 0;
  runtime.ApplicationQuitting().Subscribe([&] { ++quitting; });
  runtime.SetApplicationPaused(true);
  runtime.SetApplicationPaused(false);
  runtime.RunQuitPath();
  // The second call must be silent, for the components as well as for the event's subscribers.
  runtime.RunQuitPath();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
  EXPECT_EQ(quitting, 1);
}

TEST_F(RuntimeTest, TimeScaleAffectsScaledTimeOnlyAndFixedStepsCatchUp) {
  int fixedSteps = 0;
  runtime.AddFrameHook(engine::FramePhase::Fixed, [&] { ++fixedSteps; });
  engine::Time::SetTimeScale(0.5f);
  runtime.StepFrames(10, 0.1);
  EXPECT_NEAR(engine::Time::GameTime(), 0.5, 1e-6);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 1.0, 1e-6);
  EXPECT_EQ(engine::Time::FrameCount(), 10);
  // Each frame adds 0.05 s of game time, which is two and a half fixed steps. The half has to be
  // carried into the next frame, or ten frames would give 20 steps instead of 25.
  EXPECT_EQ(fixedSteps, 25);  // 0.5 s of game time in steps of 0.02 s
}

// Minimised, the game must not play on without the player: it resumes where it was.
TEST_F(RuntimeTest, WhilePausedOnlyRealTimePassesAndTheGameResumesWhereItWas) {
  int fixedSteps = 0;
  runtime.AddFrameHook(engine::FramePhase::Fixed, [&] { ++fixedSteps; });
  bool gameWait = false, realWait = false;
  // The lambda captures nothing, since a coroutine would reach captures through the lambda object
  // instead of owning them. `what` is copied into the coroutine; `done` refers to a local that
  // outlives the wait.
  auto wait = [](engine::Wait what, bool& done) -> engine::Routine {
    co_yield what;
    done = true;
  };
  runtime.Routines().Start(wait(engine::WaitForSeconds(1.0f), gameWait));
  runtime.StepFrames(30, kFrame);
  const double gameTime = engine::Time::GameTime(), unscaled = engine::Time::UnscaledTime();
  const int fixedBefore = fixedSteps;

  runtime.SetApplicationPaused(true);
  runtime.Routines().Start(wait(engine::WaitForSecondsRealtime(2.0f), realWait));
  runtime.StepFrames(600, kFrame);  // ten seconds in the background
  EXPECT_DOUBLE_EQ(engine::Time::GameTime(), gameTime);
  EXPECT_DOUBLE_EQ(engine::Time::UnscaledTime(), unscaled);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_EQ(engine::Time::UnscaledDeltaTime(), 0.0f);
  EXPECT_EQ(fixedSteps, fixedBefore);
  EXPECT_FALSE(gameWait);
  EXPECT_TRUE(realWait);  // the platform's own work carries on
  // 30 frames before the pause and 600 during it, at 60 per second: 0.5 + 10 s.
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 10.5, 1e-6);

  runtime.SetApplicationPaused(false);
  // 30 + 29 frames make 59/60 s, just short of the wait. Two more make 61/60 s, so the check
  // doesn't rest on rounding at exactly one second.
  runtime.StepFrames(29, kFrame);
  EXPECT_FALSE(gameWait);  // half a second was left before the pause, and only as much passes now
  runtime.StepFrames(2, kFrame);
  EXPECT_TRUE(gameWait);
  EXPECT_NEAR(engine::Time::GameTime(), gameTime + 31 * kFrame, 1e-6);
}

// Global because the services write to it from their destructors and `FirstService` is made
// without arguments. It keeps its content between tests, so a test that uses it clears it first.
std::vector<std::string> g_serviceJournal;

struct FirstService {
  FirstService() { g_serviceJournal.push_back("make first"); }
  ~FirstService() { g_serviceJournal.push_back("destroy first"); }
  int value = 0;
};

// Asks for the runtime in its constructor, where `FirstService` takes nothing; `Service` can make
// both kinds. Its destructor looks up the older service to prove that it still exists.
struct SecondService {
  explicit SecondService(engine::Runtime& runtime) : runtime(runtime) { g_serviceJournal.push_back("make second"); }
  ~SecondService() {
    g_serviceJournal.push_back(runtime.FindService<FirstService>() ? "destroy second, first alive"
                                                                   : "destroy second alone");
  }
  engine::Runtime& runtime;
};

// Reports from `OnDestroy` whether services can still be found while the scene is torn down.
class ServiceUser : public engine::Component {
 protected:
  void OnDestroy() override {
    bool alive = engine::Runtime::Current().FindService<SecondService>() != nullptr;
    g_serviceJournal.push_back(alive ? "scene gone, services alive" : "scene gone after its services");
  }
};

TEST(RuntimeServiceTest, MadeOnceDestroyedAfterTheSceneNewestFirstAndNotSharedWithTheNextRuntime) {
  g_serviceJournal.clear();
  {
    engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
    // `FindService` only looks and gives null for a service not made yet, while `Service` creates
    // it on first use.
    EXPECT_EQ(runtime.FindService<FirstService>(), nullptr);
    runtime.Service<FirstService>().value = 7;
    runtime.Service<SecondService>();
    // Still 7, so the second request returned the same instance.
    EXPECT_EQ(runtime.Service<FirstService>().value, 7);
    runtime.CreateObject("A").AddComponent<ServiceUser>();
    runtime.Step(kFrame);
  }
  // Leaving the scope destroyed the runtime: scene objects first, then the services in reverse
  // order of creation. Components may therefore use services in `OnDestroy`, and a service may use
  // those made before it.
  EXPECT_EQ(g_serviceJournal, (std::vector<std::string>{"make first", "make second", "scene gone, services alive",
                                                        "destroy second, first alive", "destroy first"}));
  engine::Runtime next{{.clock = engine::ClockMode::Virtual}};
  EXPECT_EQ(next.FindService<FirstService>(), nullptr);
  // A new instance with its default value, not the 7 stored in the previous runtime.
  EXPECT_EQ(next.Service<FirstService>().value, 0);
}

}  // namespace
