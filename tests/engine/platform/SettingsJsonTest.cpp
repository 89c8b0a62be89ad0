/*
 * Fills in-memory stores, or a single entry directly, and checks the JSON made from them, both as
 * exact text and as values read back.
 */
#include "engine/platform/SettingsJson.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"

namespace engine {
namespace {

// Keys sort by byte, so "Vibration" comes before "big".
TEST(SettingsJson, EachKindBecomesItsNaturalJsonValueInKeyOrder) {
  auto store = SettingsStore::OpenInMemory();
  store->SetString("InventoryList", "");
  store->SetInt("PlayerLevel", 1);
  store->SetBool("Vibration", true);
  store->SetBool("FirstLevelCompleted", false);
  store->SetLong("big", std::numeric_limits<std::int64_t>::min());
  store->SetFloat("tenth", 0.1f);
  // JSON has no NaN, so null is expected.
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(ToJsonText(store->Entries()),
            R"({"FirstLevelCompleted":false,"InventoryList":"","PlayerLevel":1,"Vibration":true,)"
            R"("big":-9223372036854775808,"nan":null,"tenth":0.1})");
}

TEST(SettingsJson, TextThatIsNotUtf8StillPrints) {
  auto store = SettingsStore::OpenInMemory();
  // The two bytes that are not UTF-8 each become U+FFFD, written EF BF BD.
  store->SetString("bytes", std::string("ok\xff\xfe", 4));
  EXPECT_EQ(ToJsonText(store->Entries()), "{\"bytes\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

TEST(SettingsJson, FloatsReadBackAsTheSameFloat) {
  // 16777217 is 2^24 + 1 and is already rounded to 16777216 as a float; the round trip must add no
  // further change.
  for (float f :
       {0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
    const auto json = ToJson({{"f", SettingValue{f}}});
    EXPECT_EQ(static_cast<float>(json["f"].get<double>()), f);
  }
}

}  // namespace
}  // namespace engine
