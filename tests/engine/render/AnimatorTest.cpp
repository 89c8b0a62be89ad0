/*
 * Runs keyframe clips, parsed from JSON, on a box with a child lid and reads the poses back from
 * their transforms. The fixture registers three clips, then a test sets a trigger, steps the
 * runtime and inspects the current clip, scale, rotation or position. A trigger takes effect
 * during a step, so assertions about a pose need one first. The last two tests stand apart from
 * the fixture: one checks the parser's error paths, the other loads a controller file through the
 * asset system.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "tests/engine/render/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AnimationClip;

// Euler angles come back in [0, 360); compare them about zero.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Bad JSON syntax throws inside parse, before FromJson is reached. A well-formed but invalid clip
// only records a failure with its error text, and the function still returns the clip.
AnimationClip Clip(const std::string& json) {
  AnimationClip clip;
  std::string error;
  EXPECT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(json), "test", clip, &error)) << error;
  return clip;
}

struct AnimatorTest : ::testing::Test {
  AnimatorTest() {
    // The box is inactive while the lid is attached and the clips are added, so it goes live again
    // with its hierarchy and clips complete. A track's path names a child of the animated object,
    // here "Lid"; a track without a path drives the box itself.
    box.SetActive(false);
    lid.SetParent(&box, false);
    animator.AddClip(Clip(R"({"name": "Opening", "next": "Open", "tracks": [
        {"path": "Lid", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, -90, 0, 0]]},
        {"property": "scale", "keys": [[0, 1, 1, 1], [0.25, 1.2, 0.8, 1.2], [0.5, 1, 1, 1]]}]})"));
    animator.AddClip(Clip(R"({"name": "Open", "loop": true, "duration": 1, "tracks": [
        {"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]})"));
    animator.AddClip(Clip(R"({"name": "Squish", "trigger": "OpeningSquish", "tracks": [
        {"property": "scale", "keys": [[0, 1, 1, 1], [0.2, 2, 2, 2]]}]})"));
    box.SetActive(true);
  }
  glm::vec3 Scale() const { return box.GetTransform().LocalScale(); }

  // Declaration order matters: the scene is built first because the box and lid are references to
  // objects it makes, and the animator is then added to the box. All of them exist before the
  // constructor body runs.
  render_test::SceneFixture scene;
  testing_support::LogCapture logs;
  engine::GameObject& box = scene.Make("Box");
  engine::GameObject& lid = scene.Make("Lid");
  engine::Animator& animator = box.AddComponent<engine::Animator>();
};

TEST_F(AnimatorTest, TriggerStartsItsClipOnTheNextUpdateAndKeysInterpolate) {
  animator.SetTrigger("Opening");
  // Setting a trigger only leaves it pending, so no clip is current until the step below.
  EXPECT_EQ(animator.CurrentClip(), "");
  scene.runtime.Step(0.125);
  EXPECT_EQ(animator.CurrentClip(), "Opening");
  // At 0.125 s the scale is halfway to its key at 0.25 s, so x is 1.1 and y is 0.9. The lid is a
  // quarter of the way to its key at 0.5 s, so it has turned -90 * 0.25 = -22.5 degrees.
  EXPECT_NEAR(Scale().x, 1.1f, 1e-4f);
  EXPECT_NEAR(Scale().y, 0.9f, 1e-4f);
  EXPECT_NEAR(Signed(lid.GetTransform().LocalEulerAngles().x), -22.5f, 1e-2f);
}

TEST_F(AnimatorTest, ClipEndsOnItsLastPoseAndGoesOnToItsNextClip) {
  animator.SetTrigger("Opening");
  // Three steps of 0.2 s reach 0.6 s, past the last key at 0.5 s. The lid keeps its -90 degrees
  // afterwards because "Open" has only a position track for the box and does not write the lid's
  // rotation.
  scene.runtime.StepFrames(3, 0.2);
  EXPECT_NEAR(Signed(lid.GetTransform().LocalEulerAngles().x), -90.0f, 1e-2f);
  EXPECT_NEAR(Scale().x, 1.0f, 1e-4f);
  EXPECT_EQ(animator.CurrentClip(), "Open");
  // The expected height of 0.25 shows that "Open" counts from zero: the 0.1 s by which "Opening"
  // was overrun is not carried over, or the height would be 0.35.
  scene.runtime.Step(0.25);
  EXPECT_NEAR(box.GetTransform().LocalPosition().y, 0.25f, 1e-4f);
  scene.runtime.StepFrames(4, 0.25);  // loops: 1.25 s into a 1 s clip
  EXPECT_NEAR(box.GetTransform().LocalPosition().y, 0.25f, 1e-3f);
  EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(AnimatorTest, TriggerNamesCanDifferFromClipNamesAndRefiringRestarts) {
  animator.SetTrigger("OpeningSquish");
  // The clip is 0.2 s long with neither a loop nor a next clip, so at 0.3 s it holds its last key,
  // scale 2, and no longer counts as playing.
  scene.runtime.Step(0.3);
  EXPECT_NEAR(Scale().x, 2.0f, 1e-4f);
  EXPECT_FALSE(animator.IsPlaying());  // held at the end
  animator.SetTrigger("OpeningSquish");
  // Firing again rewinds the clip: 0.1 s is half of 0.2 s, which gives 1.5. Without the restart
  // the scale would stay at 2.
  scene.runtime.Step(0.1);
  EXPECT_NEAR(Scale().x, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownTriggerIsLoggedAndChangesNothing) {
  animator.SetTrigger("Disappear");
  scene.runtime.Step(0.1);
  EXPECT_EQ(animator.CurrentClip(), "");
  EXPECT_EQ(Scale(), glm::vec3(1.0f));
  EXPECT_TRUE(logs.Contains("no clip for the trigger \"Disappear\""));
}

TEST_F(AnimatorTest, ResetTriggerForgetsAPendingTrigger) {
  animator.SetTrigger("Opening");
  // The reset comes before any step, while the trigger is still pending, so the update finds
  // nothing to start.
  animator.ResetTrigger("Opening");
  scene.runtime.Step(0.1);
  EXPECT_EQ(animator.CurrentClip(), "");
}

// Each expected path begins with "clip", the label passed to FromJson, followed by the keys and
// array indices leading to the fault. A key needs a time and three values, so [0, 1, 1] fails as
// keys/0. Times must not run backwards, so 0.5 after 1 is reported at the second key, keys/1. An
// unknown field such as "speed" is an error too.
TEST(AnimationClipJson, MalformedClipsNameTheFieldAtFault) {
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {R"({"tracks": []})", "clip/name"},
      {R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]})", "clip/tracks/0/property"},
      {R"({"name": "A", "tracks": [{"property": "scale", "keys": [[0, 1, 1]]}]})", "clip/tracks/0/keys/0"},
      {R"({"name": "A", "tracks": [{"property": "scale", "keys": [[1, 1, 1, 1], [0.5, 1, 1, 1]]}]})",
       "clip/tracks/0/keys/1"},
      {R"({"name": "A", "speed": 2})", "clip/speed"},
  };
  for (const auto& c : cases) {
    engine::AnimationClip clip;
    std::string error;
    EXPECT_FALSE(engine::AnimationClip::FromJson(nlohmann::json::parse(c.json), "clip", clip, &error)) << c.json;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(AnimatorAsset, ControllerFileAndDefaultClipLoadFromTheScene) {
  render_test::SceneFixture scene;
  // The process id keeps test processes running at the same time out of each other's directories.
  const auto root = std::filesystem::temp_directory_path() / ("bw-anim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Animations");
  std::ofstream(root / "Animations/Spin.json")
      << R"({"defaultClip": "Spin", "clips": [{"name": "Spin", "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]}]})";
  std::ofstream(root / "Spinner.json")
      << R"({"name": "Spinner", "components": [{"type": "Animator", "controller": "Animations/Spin"}]})";
  std::ofstream(root / "Broken.json")
      << R"({"name": "Broken", "components": [{"type": "Animator", "controller": "Animations/Missing"}]})";
  // The asset root and cache are shared by the whole process. Clearing the cache makes the lookups
  // below read the files just written.
  engine::Assets::SetRoot(root.string());
  engine::Assets::ClearCache();
  std::string error;
  engine::GameObject* spinner = engine::Assets::Instantiate("Spinner", nullptr, &error);
  ASSERT_NE(spinner, nullptr) << error;
  // No trigger is set: the controller's default clip starts by itself, and a quarter of its
  // one-second turn is 90 degrees.
  scene.runtime.Step(0.25);
  EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().y, 90.0f, 0.05f);
  // A missing controller fails the whole instantiation. The error names the file with the .json
  // extension that the reference leaves out.
  EXPECT_EQ(engine::Assets::Instantiate("Broken", nullptr, &error), nullptr);
  EXPECT_NE(error.find("Animations/Missing.json"), std::string::npos) << error;
  engine::Assets::SetRoot("assets");
  std::filesystem::remove_all(root);
}

}  // namespace
