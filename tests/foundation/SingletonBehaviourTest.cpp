/*
 * Checks how a SingletonBehaviour finds, keeps and loses its one instance across duplicates,
 * destruction and off-line building. Director passes itself to the base template and counts its
 * OnAwake calls, which must come to one for the component that is adopted. The fixture gives each
 * test its own runtime, and a destroyed object counts as gone only after a step.
 */
#include "foundation/utils/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

class Director : public TarvoUtils::SingletonBehaviour<Director> {
 public:
  int onAwakeCalls = 0;

 protected:
  void OnAwake() override { ++onAwakeCalls; }
};

struct SingletonTest : ::testing::Test {
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(SingletonTest, DuplicateDestroysItsObjectAndSurvivorAwakesOnce) {
  auto& first = runtime.CreateObject("First").AddComponent<Director>();
  // A tracking reference, since the object is gone after the step and a raw pointer could not
  // tell.
  engine::Ref<engine::GameObject> second = &runtime.CreateObject("Second");
  second->AddComponent<Director>();
  runtime.Step(0.1);
  EXPECT_EQ(Director::Instance(), &first);
  EXPECT_EQ(first.onAwakeCalls, 1);
  EXPECT_FALSE(second);
}

TEST_F(SingletonTest, MissingInstanceLogsEveryReadAndLookupRunsAgainAfterDestroy) {
  EXPECT_EQ(Director::Instance(), nullptr);
  EXPECT_EQ(Director::Instance(), nullptr);
  EXPECT_EQ(logs.Count("is needed in the scene, but there is none."), 2);
  // Director's unnamed namespace is part of the logged type name.
  EXPECT_TRUE(logs.Contains("An instance of (anonymous namespace)::Director is needed"));

  auto& a = runtime.CreateObject("A");
  a.AddComponent<Director>();
  EXPECT_NE(Director::Instance(), nullptr);
  runtime.Destroy(a);
  runtime.Step(0.1);
  auto& b = runtime.CreateObject("B").AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), &b);
  EXPECT_EQ(b.onAwakeCalls, 1);
}

TEST_F(SingletonTest, InstanceReadBeforeTheComponentsOwnAwakeAdoptsIt) {
  runtime.BeginBuild();
  auto& object = runtime.CreateObject("Built");
  auto& director = object.AddComponent<Director>();
  runtime.CancelBuild();
  // Not awake yet (built off-line); an inactive search cannot find it, so nothing is adopted.
  EXPECT_EQ(Director::Instance(), nullptr);
  runtime.BeginBuild();
  // EndBuild brings the object to life, and Instance() then finds it without a frame step. The
  // earlier failed read has not used up the single OnAwake.
  runtime.EndBuild(object);
  EXPECT_EQ(Director::Instance(), &director);
  EXPECT_EQ(director.onAwakeCalls, 1);
}

}  // namespace
