/*
 * Checks the text form of an inventory in both directions: records are formatted to text, and text
 * is parsed back to records. Round trips tie the two directions together, while separate tables
 * give the parser loose text it must accept and broken ids it must refuse. A parse result is
 * optional, so it is asserted to hold a value before it is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/room/InventoryText.h"

namespace {

using Game::Scripts::Inventory;
using Game::Scripts::InventoryText;
using Records = std::vector<Inventory>;

TEST(InventoryText, WritesEveryRecordWithATrailingComma) {
  EXPECT_EQ(InventoryText::Format({{3, true}, {5, false}, {-1, true}}), "3:1,5:0,-1:1,");
  EXPECT_EQ(InventoryText::Format({}), "");
}

TEST(InventoryText, ReadsBackWhatItWrites) {
  // The last case holds both ends of a 32-bit int; the minimum is written as a subtraction because
  // the literal 2147483648 does not fit an int before the minus sign applies.
  const std::vector<Records> cases = {
      {}, {{0, false}}, {{3, true}, {5, false}, {-1, true}}, {{2147483647, true}, {-2147483647 - 1, false}}};
  for (const Records& records : cases) {
    const std::string text = InventoryText::Format(records);
    SCOPED_TRACE(text);
    const auto read = InventoryText::Parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, records);
  }
}

TEST(InventoryText, ReadsTheLooseFormsOfAPart) {
  const std::vector<std::pair<std::string, Records>> cases = {
      {"3:1,5:0,", {{3, true}, {5, false}}},
      {"3:1", {{3, true}}},                      // no closing comma: the last id keeps its digits
      {"7,", {{7, false}}},                      // no flag: a kept item
      {"7:2,8:yes,", {{7, false}, {8, false}}},  // anything but "1" is a kept item
      {"4:1:9:x,", {{4, true}}},                 // further pieces are ignored
      {",", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto read = InventoryText::Parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, expected);
  }
}

TEST(InventoryText, RefusesTextWhoseIdIsNotAnInteger) {
  // The last string passes its length of 8, so the zero byte in the middle stays part of the text
  // instead of ending it.
  for (const std::string& text :
       std::vector<std::string>{"x:1,", "3:1,,5:0,", "3:1,abc:0,", ":1,", " 3:1,", "3 :1,", "1e3:1,", "99999999999:1,",
                                std::string("\x01\n:1,"), std::string("3:1,\0:0,", 8)}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(InventoryText::Parse(text, &error).has_value());
    EXPECT_NE(error.find("is not an item id"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);  // one log line, whatever the save holds
  }
}

}  // namespace
