/*
 * Checks HttpForm's text format in both directions. Encoding is compared with exact strings from a
 * table, and decoding is run first on the encoder's own output and then on loose and broken input
 * written by hand.
 */
#include "engine/net/HttpForm.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using engine::net::HttpForm;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

HttpForm MakeForm(const Fields& fields) {
  HttpForm form;
  for (auto& [name, value] : fields) form.Add(name, value);
  return form;
}

struct EncodeCase {
  const char* label;
  Fields fields;
  const char* wire;
};

}  // namespace

TEST(HttpForm, EncodesFieldsInOrderWithPercentEscapes) {
  // A space becomes + and a literal + becomes %2B, which keeps the two apart when read back. The
  // UTF-8 literal is split after \xA7 because the a of "ais" would otherwise be read as another
  // hex digit.
  const std::vector<EncodeCase> cases = {
      {"empty form", {}, ""},
      {"order kept, not sorted",
       {{"secretKey", "k"}, {"gameId", "7"}, {"clientApiVersion", "1.2"}},
       "secretKey=k&gameId=7&clientApiVersion=1.2"},
      {"space and reserved", {{"a b", "x&y=z+w%/?#"}}, "a+b=x%26y%3Dz%2Bw%25%2F%3F%23"},
      {"utf-8 bytes",
       {{"lang",
         "Fran\xC3\xA7"
         "ais \xE6\x97\xA5"}},
       "lang=Fran%C3%A7ais+%E6%97%A5"},
      {"unreserved untouched", {{"k", "AZaz09-._*"}}, "k=AZaz09-._*"},
      {"empty value and repeated name", {{"k", ""}, {"k", "2"}}, "k=&k=2"},
      {"json text", {{"progress", "[{\"s\":1}]"}}, "progress=%5B%7B%22s%22%3A1%7D%5D"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeForm(c.fields).Encode(), c.wire) << c.label;
}

TEST(HttpForm, DecodeReadsBackWhatEncodeWrote) {
  HttpForm form = MakeForm({{"a b", "x&y=z+w%"}, {"lang", "\xC3\xA7"}, {"empty", ""}, {"a b", "again"}});
  auto decoded = HttpForm::Decode(form.Encode());
  ASSERT_TRUE(decoded.has_value());
  // Stops the test before the indexing below if fields are missing. Both "a b" fields count, hence
  // 4.
  ASSERT_EQ(decoded->Fields().size(), 4u);
  EXPECT_EQ(decoded->Fields()[0].name, "a b");
  EXPECT_EQ(decoded->Fields()[0].value, "x&y=z+w%");
  EXPECT_EQ(*decoded->Find("lang"), "\xC3\xA7");
  EXPECT_EQ(*decoded->Find("a b"), "x&y=z+w%") << "Find returns the first of repeated names";
  EXPECT_EQ(decoded->Find("missing"), nullptr);
}

TEST(HttpForm, DecodeAcceptsLooseInputAndRejectsBrokenEscapes) {
  // The gap in && makes no field and b gets an empty value, which leaves three fields.
  auto loose = HttpForm::Decode("a=1&&b&c=%41%62");
  ASSERT_TRUE(loose.has_value());
  ASSERT_EQ(loose->Fields().size(), 3u);
  EXPECT_EQ(*loose->Find("b"), "");
  EXPECT_EQ(*loose->Find("c"), "Ab");
  // Covers a % with no digit, with one digit and with non-hex digits, in a name as well as in a
  // value.
  for (const char* broken : {"a=%", "a=%4", "a=%G1", "%zz=1", "a=1%"}) {
    EXPECT_FALSE(HttpForm::Decode(broken).has_value()) << broken;
  }
}
