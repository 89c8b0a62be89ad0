// The praise word: which words, the pop-stay-shrink timing, and a new shot cutting the last short.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/screens/SuccessWordsElement.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using Game::Scripts::SuccessWordsElement;
using screens_test::ScreensFixture;

struct SuccessWordsTest : ScreensFixture {
  SuccessWordsTest() {
    // The "@word" reference is resolved through the child's id, which connects the element to its
    // text. Build throws if the tree can't be made, so the lookups below can rely on a root.
    engine::GameObject& root = Build(
        {{"name", "Praise"},
         {"components", {{{"type", "RectTransform"}}, {{"type", "SuccessWordsElement"}, {"successWord", "@word"}}}},
         {"children",
          {{{"name", "Word"}, {"id", "word"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}});
    element = root.GetComponent<SuccessWordsElement>();
    word = element->Word();
    Frames(1);
  }
  float Scale() const { return word->GetTransform().LocalScale().x; }

  SuccessWordsElement* element = nullptr;
  engine::Text* word = nullptr;
};

// The checks fall at 0.52, 1.42 and 2.07 seconds after the shot: full size once the pop is over,
// still full size late in the stay, then hidden with the completion callback run once.
TEST_F(SuccessWordsTest, AShotPopsAWordStaysASecondAndShrinksAway) {
  EXPECT_FALSE(word->GetGameObject().ActiveSelf());
  int started = 0, completed = 0;
  element->ShootRandomWord([&] { ++started; }, [&] { ++completed; });
  EXPECT_TRUE(word->GetGameObject().ActiveSelf());
  EXPECT_EQ(Scale(), 0.0f);
  Seconds(0.52);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
  Seconds(0.9);
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);  // the stay
  Seconds(0.65);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(word->GetGameObject().ActiveSelf());
}

TEST_F(SuccessWordsTest, EveryWordComesUpAndANewShotDropsTheOldCallbacks) {
  std::set<std::string> seen;
  int completed = 0;
  // No frame runs between the shots, so the text must be set within the call itself. With an even
  // choice among five words, 200 shots leave practically no chance of missing one.
  for (int i = 0; i < 200; ++i) {
    element->ShootRandomWord({}, [&] { ++completed; });
    seen.insert(word->GetText());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Great", "Excellent", "Perfect", "Amazing", "VeryGood"}));
  // Long enough for one whole sequence. Had the 199 earlier shots merely been restarted instead of
  // dropped, their callbacks would be counted here too.
  Seconds(2.2);
  EXPECT_EQ(completed, 1);  // only the last shot finished
}

}  // namespace
