// The value stats on their own: clamping, change detection, dirty flag and type checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>

#include "foundation/utils/DateTime.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/LongStat.h"
#include "game/stats/StringStat.h"

namespace {

using namespace VelStats;
using TarvoUtils::DateTime;

// Counts Changed signals. The callback holds this object's address, so a counter must stay where
// it was built and must not be copied or moved. The count is declared before the connection, so it
// is ready before a signal can arrive.
struct ChangeCounter {
  explicit ChangeCounter(BaseStat& stat) : connection(engine::Connect(stat.Changed(), [this] { ++count; })) {}
  int count = 0;
  engine::Connection connection;
};

// Three signs of a change have to agree: the result of Set, the dirty flag and the number of
// signals, which is 1 for a change and 0 otherwise. The stat is built anew for each case, so it
// starts clean.
template <class Stat, class T>
void ExpectClamped(T min, T max, T start, T given, T stored, bool changed) {
  Stat stat(min, max, start);
  ChangeCounter changes(stat);
  SCOPED_TRACE(::testing::Message() << typeid(Stat).name() << " given " << given);
  EXPECT_EQ(stat.template Set<T>(given), changed);
  EXPECT_EQ(stat.template Get<T>(), stored);
  EXPECT_EQ(stat.IsDirty(), changed);
  EXPECT_EQ(changes.count, changed ? 1 : 0);
}

// Clamping comes before the comparison with the current value. With 100 held and a maximum of 100,
// a given 250 becomes 100 and counts as no change; comparing 250 first would mark the stat dirty
// for nothing.
TEST(BoundedStat, SetClampsToBoundsAndOnlyARealChangeMarksDirty) {
  constexpr auto intMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto longMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto longMax = std::numeric_limits<std::int64_t>::max();
  // min, max, start, given, stored, changed
  ExpectClamped<IntStat, std::int32_t>(1, intMax, 1, 0, 1, false);   // a level of 0 stays 1
  ExpectClamped<IntStat, std::int32_t>(0, intMax, 10, -5, 0, true);  // a negative balance becomes 0
  ExpectClamped<IntStat, std::int32_t>(0, 100, 10, 250, 100, true);
  ExpectClamped<IntStat, std::int32_t>(0, 100, 100, 250, 100, false);  // clamps onto Current: no change
  ExpectClamped<IntStat, std::int32_t>(-1, intMax, -1, 7, 7, true);
  ExpectClamped<IntStat, std::int32_t>(0, intMax, 7, 7, 7, false);
  // The lowest 64-bit value checks that clamping compares and does not subtract its way into an
  // overflow. It lands on the minimum 0, which is also the start, so nothing changes.
  ExpectClamped<LongStat, std::int64_t>(0, longMax, 0, longMin, 0, false);
  ExpectClamped<LongStat, std::int64_t>(longMin, longMax, 0, longMax, longMax, true);
  ExpectClamped<LongStat, std::int64_t>(-10, 10, 0, 11, 10, true);
  ExpectClamped<FloatStat, float>(0.0f, 1.0f, 0.5f, 1.5f, 1.0f, true);
  ExpectClamped<FloatStat, float>(0.0f, 1.0f, 0.0f, -0.25f, 0.0f, false);
  // The floats in these cases are exact in binary, so the stored value can be compared with plain
  // equality.
  ExpectClamped<FloatStat, float>(-2.0f, 2.0f, 0.0f, 0.125f, 0.125f, true);
}

TEST(BoundedStat, TwoBoundConstructorStartsAtMinAndClean) {
  IntStat level(1, 99);
  FloatStat volume(0.25f, 1.0f);
  LongStat score(-3, 3);
  EXPECT_EQ(level.Current(), 1);
  EXPECT_EQ(volume.Current(), 0.25f);
  EXPECT_EQ(score.Current(), -3);
  EXPECT_EQ(level.Max(), 99);
  EXPECT_FALSE(level.IsDirty());
}

// The stat keeps ticks alone: Set takes a DateTime, Current gives the number, and Get builds a
// DateTime from it again. The kind, Utc here, plays no part in the comparison.
TEST(DateStat, ClampsByTicksAndGivesTheDateBackFromItsTicks) {
  DateStat date;
  EXPECT_EQ(date.Current(), DateStat::Min);
  EXPECT_EQ(DateStat::Max, 3155378975999999999LL);
  const DateTime launch(2024, 2, 29, 13, 45, 10, 250, TarvoUtils::DateTimeKind::Utc);
  EXPECT_TRUE(date.Set(launch));
  EXPECT_EQ(date.Current(), launch.Ticks());
  EXPECT_EQ(date.Get<DateTime>().Ticks(), launch.Ticks());
  EXPECT_FALSE(date.Set(DateTime(launch.Ticks())));  // same ticks: no change whatever the kind
  EXPECT_TRUE(date.Set(DateTime::MaxValue()));
  EXPECT_EQ(date.Current(), DateStat::Max);
}

TEST(ValueStat, BoolAndTextChangeOnlyWhenTheValueDiffers) {
  BoolStat vibration(true);
  StringStat inventory("");
  ChangeCounter vibrationChanges(vibration);
  ChangeCounter inventoryChanges(inventory);
  // From true, the calls give true, false, false: only the middle one differs from the value held,
  // hence the count of 1 below.
  EXPECT_FALSE(vibration.Set(true));
  EXPECT_TRUE(vibration.Set(false));
  EXPECT_FALSE(vibration.Set(false));
  EXPECT_FALSE(vibration.Get<bool>());
  EXPECT_FALSE(inventory.Set(std::string()));
  EXPECT_TRUE(inventory.Set(std::string("a;b")));
  EXPECT_EQ(inventory.Get<std::string>(), "a;b");
  EXPECT_EQ(vibrationChanges.count, 1);
  EXPECT_EQ(inventoryChanges.count, 1);
}

// SetIsDirty(true) signals even when the flag is already set, so a listener also hears a second
// change made before the first one was saved. Two such calls give 2, and clearing the flag adds
// nothing.
TEST(BaseStat, MarkingDirtyRaisesChangedEveryTimeAndMarkingCleanNever) {
  BoolStat flag(false);
  ChangeCounter changes(flag);
  flag.SetIsDirty(true);
  flag.SetIsDirty(true);
  flag.SetIsDirty(false);
  EXPECT_EQ(changes.count, 2);
  EXPECT_FALSE(flag.IsDirty());
}

TEST(BaseStat, AnotherTypeIsAnInvalidCastAndChangesNothing) {
  BoolStat vibration(true);
  IntStat level(1, 10, 5);
  StringStat text("x");
  DateStat date(42);
  EXPECT_THROW(vibration.Get<std::int32_t>(), std::bad_cast);
  // 7 would fit both the bounds and a 32-bit integer, yet a 64-bit argument is refused. The type
  // has to match exactly, with no narrowing or widening.
  EXPECT_THROW(level.Set<std::int64_t>(7), std::bad_cast);
  EXPECT_THROW(level.Get<float>(), std::bad_cast);
  EXPECT_THROW(text.Set<bool>(true), std::bad_cast);
  EXPECT_THROW(date.Get<std::int64_t>(), std::bad_cast);  // a date is asked for as a date
  // The type check comes before any write, so after the failed calls the value is still 5 and the
  // stat clean.
  EXPECT_EQ(level.Current(), 5);
  EXPECT_FALSE(level.IsDirty());
  EXPECT_EQ(text.Current(), "x");
  EXPECT_THROW(level.ValidateType(typeid(bool)), std::bad_cast);
  EXPECT_NO_THROW(level.ValidateType(typeid(std::int32_t)));
}

}  // namespace
