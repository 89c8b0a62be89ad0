/*
 * Builds small levels from JSON, steps them on a virtual clock and checks how a follower travels a
 * spline: its speed, its placement by relative position, its notification at the end and the
 * errors for bad fields. A test hands Build a path fragment and a follower fragment; Build makes a
 * two-object level of them and stores the mover and its follower for the assertions. Time passes
 * only through Step and StepFrames, so an expected distance is speed times stepped time.
 */
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/spline/SplineComponents.h"
#include "tests/support/LogCapture.h"

namespace {

using nlohmann::json;

// A quarter circle of radius 10 as one Bezier segment (handle length 0.5523 R): 15.708 long.
const json QuarterCircle = {{"kind", "Bezier"}, {"points", {{0, 0, 0}, {0, 0, 5.523}, {4.477, 0, 10}, {10, 0, 10}}}};
// An S-curve with a climb, through unevenly spaced points.
const json SCurve = {{"kind", "CatmullRom"},
                     {"points", {{0, 0, 0}, {0, 0, 6}, {5, 1, 12}, {5, 2, 14}, {-3, 1, 24}, {0, 0, 40}}}};

// The component types are registered before a test body instantiates a template that refers to
// them by type name. The two pointers refer to the level built last: they dangle once that level
// is destroyed, and a failed Build leaves them as they were.
struct SplineFollowerTest : ::testing::Test {
  SplineFollowerTest() { engine::RegisterSplineComponents(); }

  // Builds {path, mover} from the path fields and the follower fields; nullptr with *error.
  engine::GameObject* Build(const json& pathFields, const json& followerFields, std::string* error = nullptr) {
    json path = pathFields;
    // The type is added to a copy, so shared constants such as QuarterCircle stay unchanged and a
    // case lists only the fields it is about.
    path["type"] = "SplinePath";
    json follower = followerFields;
    follower["type"] = "SplineFollower";
    // The order of the children matters: it gives the path component the address
    // /children/0/components/0 and the follower /children/1/components/0, which the test of
    // refused fields spells out.
    json root = {{"name", "Level"},
                 {"children",
                  {{{"name", "Path"}, {"id", "path"}, {"components", {path}}},
                   {{"name", "Mover"}, {"components", {follower}}}}}};
    engine::Template source{"fixture.json", root};
    engine::GameObject* level = engine::Assets::Instantiate(source, nullptr, error);
    if (level == nullptr) return nullptr;
    mover = level->Find("Mover");
    follower_ = mover->GetComponent<engine::SplineFollower>();
    return level;
  }
  glm::vec3 Position() const { return mover->GetTransform().Position(); }

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject* mover = nullptr;
  engine::SplineFollower* follower_ = nullptr;
};

TEST_F(SplineFollowerTest, SpeedIsInPathUnitsPerSecondAlongCurves) {
  struct Case {
    const char* name;
    json path;
  };
  for (const Case& c : {Case{"quarter circle", QuarterCircle}, Case{"S-curve", SCurve}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Build(c.path, {{"path", "@path"}, {"speed", 6}}), nullptr);
    runtime.Step(0);  // Start
    // The distance actually travelled, measured in small steps of its own.
    double travelled = 0;
    // Sampled after the zero-length step, so whatever that step does to the position is not
    // counted as travel.
    glm::vec3 last = Position();
    // A frame covers about 6 / 120 = 0.05 units, so the straight chords added up here fall only
    // slightly short of the arc.
    for (int frame = 0; frame < 120; ++frame) {
      runtime.Step(1.0 / 120);
      travelled += glm::length(Position() - last);
      last = Position();
    }
    EXPECT_NEAR(travelled, 6.0, 0.06);  // 1 s at 6 units per second, within 1 %
    EXPECT_NEAR(follower_->Distance(), 6.0f, 1e-3f);
    // The level just built is the last root. Removing it keeps its mover from running on during
    // the next case.
    runtime.DestroyImmediate(runtime.Root(runtime.RootCount() - 1));
  }
  ASSERT_NE(Build(QuarterCircle, {{"path", "@path"}}), nullptr);
  EXPECT_NEAR(follower_->Path()->Length(), 10 * glm::half_pi<float>(), 0.02f);
}

TEST_F(SplineFollowerTest, RelativePositionPlacesTheObjectAndReadsBack) {
  ASSERT_NE(Build(QuarterCircle, {{"path", "@path"}, {"relativePosition", 0.5}}), nullptr);
  EXPECT_NEAR(follower_->RelativePosition(), 0.5f, 1e-5f);
  // Halfway round the quarter circle about (10, 0, 0): 45 degrees, facing along the circle.
  const float r = 10 / std::sqrt(2.0f);
  // The radius component is 10 / sqrt(2) = 7.071, so the object stands at x = 10 - 7.071 = 2.929
  // and z = 7.071. No frame has run yet: placing it is part of building the level.
  EXPECT_NEAR(Position().x, 10 - r, 0.02f);
  EXPECT_NEAR(Position().z, r, 0.02f);
  const glm::vec3 forward = mover->GetTransform().Forward();
  EXPECT_NEAR(forward.x, std::sqrt(0.5f), 0.01f);
  EXPECT_NEAR(forward.z, std::sqrt(0.5f), 0.01f);

  for (float relative : {0.0f, 0.25f, 1.0f}) {
    follower_->SetRelativePosition(relative);
    EXPECT_NEAR(follower_->RelativePosition(), relative, 1e-5f);
  }
  EXPECT_NEAR(Position().x, 10, 1e-3f);  // at 1: the last point
  // Values beyond the range are clamped, so 7 reads back as 1.
  follower_->SetRelativePosition(7);
  EXPECT_FLOAT_EQ(follower_->RelativePosition(), 1);
  // NaN fails ordered comparisons and could slip through a plain clamp; it has to come out as the
  // start of the path.
  follower_->SetRelativePosition(std::nanf(""));
  EXPECT_FLOAT_EQ(follower_->RelativePosition(), 0);
}

TEST_F(SplineFollowerTest, EndOfPathIsNotifiedOnceUntilTheFollowerLeavesTheEnd) {
  ASSERT_NE(Build(SCurve, {{"path", "@path"}, {"speed", 20}, {"relativePosition", 0.9}}), nullptr);
  int ends = 0;
  engine::Connection c = engine::Connect(follower_->EndReached(), [&] { ++ends; });
  // 3 s at 20 units per second is far more than the last tenth of the path, so the follower spends
  // most of these frames resting at the end. A count of 1 shows that resting there does not notify
  // again.
  runtime.StepFrames(60, 0.05);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(follower_->RelativePosition(), 1);

  // Moving back off the end arms the notification again, and the next arrival counts as the
  // second.
  follower_->SetRelativePosition(0.95f);
  runtime.StepFrames(60, 0.05);
  EXPECT_EQ(ends, 2);

  // Disabled, it neither moves nor notifies.
  follower_->SetRelativePosition(0.5f);
  follower_->SetEnabled(false);
  // Enabled, the follower would cover the remaining half in this time, so the unchanged count and
  // position are the work of the disabling.
  runtime.StepFrames(60, 0.05);
  EXPECT_EQ(ends, 2);
  EXPECT_NEAR(follower_->RelativePosition(), 0.5f, 1e-5f);
}

TEST_F(SplineFollowerTest, BrokenPathsAndFollowersAreRefusedNamingTheField) {
  struct Case {
    const char* name;
    json path, follower;
    const char* field;
  };
  // The last column is the JSON pointer the error has to contain. Five Bezier points fail because
  // cubic segments that share their ends need 4, 7, 10 and so on.
  const Case cases[] = {
      {"no path reference", QuarterCircle, json::object(), "/children/1/components/0/path"},
      {"one point", {{"points", {{0, 0, 0}}}}, {{"path", "@path"}}, "/children/0/components/0/points"},
      {"no points", json::object(), {{"path", "@path"}}, "/children/0/components/0/points"},
      {"Bezier of five points",
       {{"kind", "Bezier"}, {"points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}}},
       {{"path", "@path"}},
       "/children/0/components/0/points"},
      {"points on one spot",
       {{"points", {{1, 0, 1}, {1, 0, 1}}}},
       {{"path", "@path"}},
       "/children/0/components/0/points"},
      {"unknown kind",
       {{"kind", "Wiggly"}, {"points", {{0, 0, 0}, {1, 0, 0}}}},
       {{"path", "@path"}},
       "/children/0/components/0/kind"},
      {"off the path",
       QuarterCircle,
       {{"path", "@path"}, {"relativePosition", 1.5}},
       "/children/1/components/0/relativePosition"},
      {"reference to a missing path", QuarterCircle, {{"path", "@road"}}, "/children/1/components/0/path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(Build(c.path, c.follower, &error), nullptr);
    EXPECT_NE(error.find("fixture.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    // A refused level must not leave a half-built root behind in the runtime.
    EXPECT_EQ(runtime.RootCount(), 0u);
  }
}

}  // namespace
