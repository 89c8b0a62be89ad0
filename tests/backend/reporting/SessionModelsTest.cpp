// The stored session records: short JSON field names, lenient reading, removal by key.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "backend/reporting/models/ImpressionData.h"
#include "backend/reporting/models/ImpressionDataContainer.h"
#include "backend/reporting/models/SentSessionDataContainer.h"

namespace {

using namespace TarvoGM::Models::UpdateSession;

TEST(SessionModels, RecordsRoundTripUnderTheirShortFieldNames) {
  SentSessionDataContainer queue;
  queue.SentImpressionDataList().emplace_back("1_10", 12, "{}");
  const std::string text = queue.ToJsonText();
  // In the documented field order, not alphabetically: a peer may read the fields by position.
  EXPECT_EQ(text, R"({"impressionDataList":[{"k":"1_10","d":12,"i":"{}"}]})");
  ImpressionDataContainer impressions;
  impressions.impressionDataList.emplace_back("g", "net", "banner", 2, 0.5);
  EXPECT_EQ(impressions.ToJsonText(), R"({"impressionDataList":[{"g":"g","n":"net","f":"banner","c":2,"r":0.5}]})");
  // Reads back the text just written, so the short names must work in both directions.
  auto back = SentSessionDataContainer::FromJsonText(text);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->SentImpressionDataList().size(), 1u);
  EXPECT_EQ(back->SentImpressionDataList()[0].Key(), "1_10");
  EXPECT_EQ(back->SentImpressionDataList()[0].Duration(), 12);
}

// Of the five entries, {"d":1} has no key and [] is not an object, so two are skipped and three
// remain. A bad field inside a readable record only resets that field.
TEST(SessionModels, LenientReadingKeepsWhatCanBeReadAndClampsNumbers) {
  std::size_t skipped = 0;
  auto queue = SentSessionDataContainer::FromJsonText(
      R"({"impressionDataList":[{"k":"a","d":99999999999},{"k":"b","d":"x","i":7},{"d":1},[],{"k":"c","d":-2.9}]})",
      &skipped);
  ASSERT_TRUE(queue.has_value());
  EXPECT_EQ(skipped, 2u);
  const auto& list = queue->SentImpressionDataList();
  ASSERT_EQ(list.size(), 3u);
  // 99999999999 does not fit in 32 bits and is clamped to the largest value instead of wrapping.
  EXPECT_EQ(list[0].Duration(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(list[1].Duration(), 0);
  // The number 7 is not accepted as text, so the field falls back to an empty JSON object.
  EXPECT_EQ(list[1].ImpressionData(), "{}");
  // -2.9 is cut towards zero, not rounded to -3.
  EXPECT_EQ(list[2].Duration(), -2);

  // Leniency ends at the outer level: empty text, a list, and broken or cut-off JSON all give no
  // container at all.
  for (const char* bad : {"", "[]", "nul", "{\"impressionDataList\":"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SentSessionDataContainer::FromJsonText(bad).has_value());
    EXPECT_FALSE(ImpressionDataContainer::FromJsonText(bad).has_value());
  }
  auto impressions = ImpressionDataContainer::FromJsonText(R"({"impressionDataList":[{"n":1,"c":"2","r":"x"}]})");
  ASSERT_TRUE(impressions.has_value());
  ASSERT_EQ(impressions->impressionDataList.size(), 1u);
  EXPECT_EQ(impressions->impressionDataList[0].AdNetwork(), "");
  // The text "2" is not converted to a number here. The record survives with empty and zero
  // fields.
  EXPECT_EQ(impressions->impressionDataList[0].WatchCount(), 0);
}

TEST(SessionModels, RemoveLastTakesOneRecordPerKeyFromTheEnd) {
  SentSessionDataContainer queue;
  queue.SentImpressionDataList().emplace_back("k", 1, "{}");
  queue.SentImpressionDataList().emplace_back("j", 2, "{}");
  queue.SentImpressionDataList().emplace_back("k", 3, "{}");
  EXPECT_TRUE(queue.RemoveLast("k"));
  ASSERT_EQ(queue.SentImpressionDataList().size(), 2u);
  // The queue was k:1, j:2, k:3. Removing from the end takes k:3, so j:2 is now last and the older
  // k:1 stays.
  EXPECT_EQ(queue.SentImpressionDataList()[1].Duration(), 2);
  EXPECT_TRUE(queue.RemoveLast("k"));
  // Both records with this key are gone, so the call reports false and leaves j alone.
  EXPECT_FALSE(queue.RemoveLast("k"));
  EXPECT_EQ(queue.SentImpressionDataList().size(), 1u);
}

TEST(SessionModels, WatchCountsSaturate) {
  // One below the maximum, so adding 5 would overflow; the count has to stop at the maximum while
  // the revenue still adds up.
  ImpressionData data("", "n", "f", std::numeric_limits<std::int32_t>::max() - 1, 0.0);
  data.Add(5, 1.5);
  EXPECT_EQ(data.WatchCount(), std::numeric_limits<std::int32_t>::max());
  EXPECT_DOUBLE_EQ(data.AdRevenue(), 1.5);
}

}  // namespace
