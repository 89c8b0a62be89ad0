/*
 * Checks the small helpers behind the game's screens: aspect-based scaling, list utilities, a
 * cursor drawn from images, and colour functions. Pure functions are called directly with tables
 * of inputs, while components live in a runtime with a virtual clock, so time passes only when a
 * test steps it. Component tests often create an object inactive, configure the component and then
 * activate it, because the behaviour under test happens on enable. Screen size and the system
 * cursor hook are static state shared between tests, so each test sets what it relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "game/screens/ColorExtensions.h"
#include "game/screens/FakeCursor.h"
#include "game/screens/ListExtensions.h"
#include "game/screens/UIScaleUtility.h"

namespace {

using Game::Scripts::FakeCursor;
using Game::Scripts::UIScaleUtility;
namespace List = Game::Scripts::ListExtensions;

// GoogleTest builds a new fixture for each test, so every test starts with its own runtime. The
// aliases of this struct further down exist to give each group its own suite name.
struct SceneFixture : ::testing::Test {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST(UIScaleUtilityTest, AspectFactorIsClampedBetweenHalfAndTheClampScale) {
  const glm::vec2 reference{1125.0f, 2436.0f};
  struct Case {
    float width, height, clamp, expected;
  };
  // The factor is the screen's aspect divided by the reference aspect, about 0.462. A 2048x1536
  // screen gives 1.333 / 0.462, about 2.89, which the clamp cuts to 1.7, and 500x5000 gives about
  // 0.22, raised to 0.5. The upper clamp has to be applied after the floor: with a clamp of 0.3
  // the value first rises to 0.5 and then drops to 0.3.
  const Case cases[] = {
      {1125, 2436, 1.7f, 1.0f}, {1080, 1920, 1.7f, (1080.0f / 1920.0f) / (1125.0f / 2436.0f)},  // ≈ 1.218
      {2048, 1536, 1.7f, 1.7f},                                                                 // tablet, clamped
      {500, 5000, 1.7f, 0.5f},                                                                  // very narrow
      {2048, 1536, 1.2f, 1.2f}, {0, 0, 1.7f, 1.0f},  // no screen yet: left alone instead of NaN
      {500, 5000, 0.3f, 0.3f},                       // an authored clamp below the floor is the last word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(UIScaleUtility::AspectFactor(c.width, c.height, reference, c.clamp), c.expected, 1e-5);
  }
  // A literal figure guards against the table's formula and the implementation sharing the same
  // mistake.
  EXPECT_NEAR(UIScaleUtility::AspectFactor(1080, 1920, reference, 1.7f), 1.218, 1e-3);
}

using UIScaleUtilityComponentTest = SceneFixture;

TEST_F(UIScaleUtilityComponentTest, ScalesOnEnableRestoresOnDisableAndNeverCompounds) {
  // The size must be set before the component is enabled. This aspect runs into the default clamp,
  // so the expected factor is exactly 1.7.
  engine::Screen::SetSize(2048, 1536);
  engine::GameObject& object = runtime.CreateObject("Scaled");
  object.GetTransform().SetLocalScale(glm::vec3(2.0f));
  object.AddComponent<UIScaleUtility>();
  runtime.Step(0.01);
  EXPECT_NEAR(object.GetTransform().LocalScale().x, 2.0f * 1.7f, 1e-5);

  // Each enable has to start from the authored scale of 2. Multiplying the current scale without
  // restoring it would give 2 * 1.7 * 1.7 = 5.78 in the first round instead of 3.4.
  for (int round = 0; round < 2; ++round) {
    object.SetActive(false);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 2.0f, 1e-5);
    object.SetActive(true);
    EXPECT_NEAR(object.GetTransform().LocalScale().y, 2.0f * 1.7f, 1e-5);
  }
}

TEST_F(UIScaleUtilityComponentTest, ContentScalingTargetsTheFirstChildAndToleratesNone) {
  engine::Screen::SetSize(2048, 1536);
  engine::GameObject& parent = runtime.CreateObject("Parent");
  // Kept inactive until the child exists and content scaling is chosen. Otherwise the component
  // would be enabled with its default target, the parent itself.
  parent.SetActive(false);
  engine::GameObject& child = runtime.CreateObject("Content", &parent);
  auto& scaler = parent.AddComponent<UIScaleUtility>();
  scaler.SetScaleContent(true);
  parent.SetActive(true);
  EXPECT_NEAR(child.GetTransform().LocalScale().x, 1.7f, 1e-5);
  // The parent has to stay at 1, since a scaled parent would enlarge the child a second time.
  EXPECT_NEAR(parent.GetTransform().LocalScale().x, 1.0f, 1e-5);

  engine::GameObject& lonely = runtime.CreateObject("Lonely");
  lonely.SetActive(false);
  lonely.AddComponent<UIScaleUtility>().SetScaleContent(true);
  lonely.SetActive(true);  // nothing to scale: no crash, itself untouched
  EXPECT_NEAR(lonely.GetTransform().LocalScale().x, 1.0f, 1e-5);
}

TEST(ListExtensionsTest, SubsetTakesAnEndIndexAndClampsToTheList) {
  const std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
  struct Case {
    int start, end;
    std::vector<int> expected;
  };
  // The end index is exclusive, so 2..5 yields three elements. An end of 99 is cut to the size 7,
  // a start of -3 is raised to 0, and an end at or before the start yields an empty list.
  const Case cases[] = {
      {2, 5, {2, 3, 4}}, {0, 1, {0}}, {5, 5, {}}, {6, 2, {}}, {5, 99, {5, 6}}, {-3, 2, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
    EXPECT_EQ(List::Subset(list, c.start, c.end), c.expected);
  }
}

// Identity is decided by address. A value comparison would find the first equal element, giving 0
// for b and for values[1], and would also find the outside objects c and copy, which must give -1.
TEST(ListExtensionsTest, IndexOfMatchesTheVeryObjectNotAnEqualOne) {
  int a = 7, b = 7;
  const std::vector<int*> pointers{&a, &b};
  EXPECT_EQ(List::IndexOf(pointers, static_cast<const int*>(&b)), 1);
  int c = 7;
  EXPECT_EQ(List::IndexOf(pointers, static_cast<const int*>(&c)), -1);

  const std::vector<std::string> values{"x", "x"};
  const std::string copy = "x";
  EXPECT_EQ(List::IndexOf(values, values[1]), 1);
  EXPECT_EQ(List::IndexOf(values, copy), -1);
}

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
  std::mt19937 random(5);
  std::vector<std::vector<int>> seen;
  // Three elements have 3! = 6 orders. With an even shuffle the chance of missing one in 300
  // rounds is around 1 in 10^23, and the constant seed keeps the generator's output the same on
  // each run.
  for (int i = 0; i < 300; ++i) {
    std::vector<int> list{1, 2, 3};
    List::Shuffle(list, random);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy shows that nothing was lost or duplicated, while the shuffled order is kept
    // for the lookup below.
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    if (std::find(seen.begin(), seen.end(), list) == seen.end()) seen.push_back(list);
  }
  EXPECT_EQ(seen.size(), 6u);
  std::vector<int> empty;
  List::Shuffle(empty, random);
  EXPECT_TRUE(empty.empty());
}

TEST(ListExtensionsTest, RandomElementHonoursPredicateRangeAndGivesUpAfterAHundredTries) {
  std::mt19937 random(11);
  const std::vector<int> list{0, 1, 2, 3, 4, 5};
  for (int i = 0; i < 50; ++i) {
    // Random picks are retried until the predicate accepts one. Only one element in six matches,
    // so this relies on the try limit being large enough that running out of tries is very
    // unlikely.
    EXPECT_EQ(List::GetRandomElement<int>(
                  list, [](const int& v) { return v == 4; }, random),
              4);
    // The range is given as indices with an exclusive end, so 2..4 can only yield 2 or 3. An empty
    // predicate accepts any element.
    const auto inRange = List::GetRandomElement<int>(list, 2, 4, {}, random);
    ASSERT_TRUE(inRange.has_value());
    EXPECT_TRUE(*inRange == 2 || *inRange == 3);
  }
  int tries = 0;
  // When no pick satisfies the predicate, an element is still returned once the tries are used up.
  // Callers therefore can't take a result as proof that the predicate held.
  const auto anyway = List::GetRandomElement<int>(
      list,
      [&tries](const int&) {
        ++tries;
        return false;
      },
      random);
  EXPECT_TRUE(anyway.has_value());
  EXPECT_EQ(tries, List::RandomElementTries);

  // Only an empty list or an empty range gives no value, in contrast to the failed predicate
  // above.
  EXPECT_EQ(List::GetRandomElement<int>(std::vector<int>{}, {}, random), std::nullopt);
  EXPECT_EQ(List::GetRandomElement<int>(list, 4, 4, {}, random), std::nullopt);
}

using FakeCursorTest = SceneFixture;

TEST_F(FakeCursorTest, FollowsThePointerAndCyclesImagesWithWrapAround) {
  std::vector<bool> systemCursor;
  // The hook is static and this lambda refers to a local vector, so it must be cleared before the
  // test returns.
  FakeCursor::SetSystemCursorVisible() = [&systemCursor](bool visible) { systemCursor.push_back(visible); };
  engine::GameObject& object = runtime.CreateObject("Cursor");
  // Activation picks the first image and hides the system cursor, so the images have to be
  // assigned before it.
  object.SetActive(false);
  std::vector<engine::GameObject*> images;
  for (int i = 0; i < 3; ++i) images.push_back(&runtime.CreateObject("Image" + std::to_string(i), &object));
  auto& cursor = object.AddComponent<FakeCursor>();
  cursor.SetCursors(images);
  object.SetActive(true);
  auto shown = [&images] {
    std::vector<bool> active;
    for (auto* image : images) active.push_back(image->ActiveSelf());
    return active;
  };
  EXPECT_EQ(systemCursor, std::vector<bool>{false});
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

  cursor.Step({.pointer = {120.0f, 340.0f}, .previous = true});
  EXPECT_EQ(cursor.currentCursor, 2);  // K on the first image selects the last
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_FLOAT_EQ(object.GetTransform().Position().x, 120.0f);
  EXPECT_FLOAT_EQ(object.GetTransform().Position().y, 340.0f);

  cursor.Step({.next = true});
  EXPECT_EQ(cursor.currentCursor, 0);  // L past the last wraps to the first
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

  cursor.Step({.toggle = true});
  EXPECT_FALSE(cursor.IsFakeShown());
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  cursor.Step({.toggle = true});
  EXPECT_TRUE(cursor.IsFakeShown());
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // One entry for each change: hidden on activation, shown when the fake cursor is toggled off,
  // hidden again when it is toggled back on. Changing images adds none.
  EXPECT_EQ(systemCursor, (std::vector<bool>{false, true, false}));
  // The runtime is destroyed after the test body, and a hook left in place could then write to a
  // vector that no longer exists.
  FakeCursor::SetSystemCursorVisible() = nullptr;
}

// With no images there is no index to wrap to, so stepping either way must leave the selection at
// 0.
TEST_F(FakeCursorTest, WithoutImagesKeysDoNothingHarmful) {
  engine::GameObject& object = runtime.CreateObject("Cursor");
  auto& cursor = object.AddComponent<FakeCursor>();
  runtime.Step(0.01);
  cursor.Step({.previous = true});
  cursor.Step({.next = true});
  cursor.Step({.toggle = true});
  EXPECT_EQ(cursor.currentCursor, 0);
}

TEST(ColorExtensionsTest, AlphaKeepsTheColour) {
  EXPECT_EQ(Game::Scripts::ColorExtensions::Alpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.25f), glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
}

using GradientTest = SceneFixture;

// Key times are fractions of the total duration. Over 2 seconds the keys at 0, 0.5 and 1 give an
// immediate red, one second to green and one second to blue.
TEST_F(GradientTest, FirstKeyAtZeroIsSetAtOnceAndTheRestShareTheDuration) {
  engine::GameObject& object = runtime.CreateObject("Text");
  auto& text = object.AddComponent<engine::TextMesh>();
  const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  Game::Scripts::Gradient gradient{{{red, 0.0f}, {green, 0.5f}, {blue, 1.0f}}};

  auto sequence = Game::Scripts::ColorExtensions::DOGradientColor(text, gradient, 2.0f);
  EXPECT_EQ(text.GetColor(), red);
  EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);

  runtime.StepFrames(100, 0.01);  // one second: the second colour is reached
  EXPECT_NEAR(text.GetColor().g, 1.0f, 0.02f);
  EXPECT_NEAR(text.GetColor().r, 0.0f, 0.02f);
  // Five frames more than the remaining second, so the sequence has surely ended and the final
  // colour can be checked with a much tighter tolerance.
  runtime.StepFrames(105, 0.01);
  EXPECT_NEAR(text.GetColor().b, 1.0f, 1e-4f);
  EXPECT_NEAR(text.GetColor().g, 0.0f, 1e-4f);
}

TEST_F(GradientTest, AFirstKeyWithPositiveTimeTweensFromTheStart) {
  engine::GameObject& object = runtime.CreateObject("Text");
  auto& text = object.AddComponent<engine::TextMesh>();
  // A start colour unlike the first key makes an immediate jump to that key visible. The first key
  // lies at 0.25 of 4 seconds, so black has to fade to white over one second.
  text.SetColor({0, 0, 0, 1});
  Game::Scripts::Gradient gradient{{{{1, 1, 1, 1}, 0.25f}, {{1, 0, 0, 1}, 1.0f}}};
  auto sequence = Game::Scripts::ColorExtensions::DOGradientColor(text, gradient, 4.0f);
  EXPECT_EQ(text.GetColor(), glm::vec4(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(sequence->Duration(), 4.0f);
  runtime.StepFrames(100, 0.01);  // the first key's 1 second
  EXPECT_NEAR(text.GetColor().g, 1.0f, 0.02f);
}

}  // namespace
