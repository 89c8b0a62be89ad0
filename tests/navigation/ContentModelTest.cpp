/*
 * Checks the plain data classes of the navigation without a scene or a clock. It covers the order
 * in which the combined stack and queue holds its elements, how popup parameters compare, which
 * defaults the constructors fill in and how panel parameters are copied. The popup manager's
 * waiting order rests on the list rules tested here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/models/AsyncPopupParams.h"
#include "navigation/models/LoadingOverlayParams.h"
#include "navigation/models/PanelParams.h"
#include "navigation/models/PopupParams.h"
#include "navigation/models/StackQueue.h"

namespace {

namespace M = TarvoNavigation::Models;

// Copies the list from front to back, so that its whole order can be compared at once.
template <class T>
std::vector<T> Items(const M::StackQueue<T>& list) {
  return std::vector<T>(list.begin(), list.end());
}

// Push inserts at the front and Enqueue at the back, giving b, a, c, d. Pop and PeekStack work at
// the front, Dequeue and PeekQueue at the back, so Dequeue returns d, the element enqueued last.
// Taking elements in order of arrival therefore means using Pop.
TEST(StackQueue, PushedElementsComeFirstAndEnqueuedOnesLast) {
  M::StackQueue<std::string> list;
  list.Push("a");
  list.Push("b");
  list.Enqueue("c");
  list.Enqueue("d");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(list.PeekStack(), "b");
  EXPECT_EQ(list.PeekQueue(), "d");
  EXPECT_TRUE(list.CheckIfExists("c"));
  EXPECT_FALSE(list.CheckIfExists("e"));
  EXPECT_EQ(list.Pop(), "b");
  EXPECT_EQ(list.Dequeue(), "d");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  // On an emptied list these calls return an empty string instead of throwing.
  EXPECT_EQ(list.Pop(), "");
  EXPECT_EQ(list.Dequeue(), "");
  EXPECT_EQ(list.PeekStack(), "");
  EXPECT_EQ(list.PeekQueue(), "");
}

TEST(StackQueue, CopiesAGivenSequenceInOrder) {
  const std::vector<int> source{3, 1, 2};
  M::StackQueue<int> list(source);
  EXPECT_EQ(Items(list), source);
  // The first element of the source is the front of the list, so Pop returns 3.
  EXPECT_EQ(list.Pop(), 3);
}

TEST(PopupParams, EqualByContentTypeWhateverTheNavigationType) {
  const M::PopupParams queued("Rate", M::NavigationType::Queue);
  const M::PopupParams stacked("Rate", M::NavigationType::Stack, true);
  const M::PopupParams other("Shop");
  EXPECT_TRUE(queued == stacked);
  EXPECT_FALSE(queued == other);
  EXPECT_EQ(queued.GetHashCode(), stacked.GetHashCode());
  EXPECT_TRUE(queued.Equals(&stacked));
  // As untyped objects the run-time class must match too.
  const M::AsyncPopupParams async("Rate");
  // The operator compares the content type alone, even across classes; Equals takes a pointer and
  // also rejects another run-time class or null.
  EXPECT_TRUE(queued == async);
  EXPECT_FALSE(queued.Equals(&async));
  EXPECT_FALSE(queued.Equals(nullptr));
}

TEST(ContentParams, ConstructorsSetTheDocumentedDefaults) {
  const M::LoadingOverlayParams loading(false);
  EXPECT_EQ(loading.ContentType, "LoadingOverlay");
  EXPECT_FALSE(loading.IgnoreCloseButton);
  EXPECT_TRUE(loading.ShowBackgroundImage);
  EXPECT_FALSE(loading.AnimationEnabled);

  const M::AsyncPopupParams plain("Shop");
  // A wait time of -1 is what the constructor leaves when none is given.
  EXPECT_EQ(plain.WaitTimeInSeconds, -1);
  EXPECT_TRUE(plain.ShowLoadingOverlay);
  EXPECT_EQ(plain.LoadingOverlayContentType, "LoadingOverlay");
  EXPECT_EQ(plain.NavigationType, M::NavigationType::Queue);

  const M::AsyncPopupParams custom("Shop", 3, false, "Spinner", M::NavigationType::Stack, {}, true);
  EXPECT_EQ(custom.WaitTimeInSeconds, 3);
  EXPECT_FALSE(custom.ShowLoadingOverlay);
  EXPECT_EQ(custom.LoadingOverlayContentType, "Spinner");
  EXPECT_TRUE(custom.ForceShow);

  // Type, navigation type and force flag come from the wrapped parameters; the wait time is given
  // and the overlay type falls back to its default.
  const M::AsyncPopupParams wrapped(M::PopupParams("Shop", M::NavigationType::Stack, true), 5);
  EXPECT_EQ(wrapped.ContentType, "Shop");
  EXPECT_EQ(wrapped.NavigationType, M::NavigationType::Stack);
  EXPECT_TRUE(wrapped.ForceShow);
  EXPECT_EQ(wrapped.WaitTimeInSeconds, 5);
  EXPECT_EQ(wrapped.LoadingOverlayContentType, "LoadingOverlay");
}

TEST(PanelParams, ShallowCopyIsAnIndependentObjectOfTheSameClass) {
  struct LevelParams : M::PanelParams {
    using PanelParams::PanelParams;
    int level = 0;
    // Copying through the derived class keeps level; a class that adds fields needs such an
    // override, since a copy made as PanelParams would drop them.
    std::shared_ptr<M::PanelParams> CreateShallowCopy() const override { return std::make_shared<LevelParams>(*this); }
  };
  LevelParams original("Game");
  original.level = 7;
  auto copy = original.CreateShallowCopy();
  auto* typed = dynamic_cast<LevelParams*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->level, 7);
  // Changing the copy must leave the original at 7.
  typed->level = 8;
  EXPECT_EQ(original.level, 7);
}

}  // namespace
