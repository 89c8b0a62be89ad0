/*
 * Runs a table of markup strings through the link parser and compares both results: the text left
 * once link tags are taken out, and the id and range of each link that still covers something.
 */
#include "engine/ui/LinkedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

struct Link {
  std::string id;
  // Offsets count code points of the shown text, with the end excluded: "privacy" in "See
  // privacy." runs from 4 to 11.
  std::size_t begin, end;
  bool operator==(const Link&) const = default;
};

std::vector<Link> LinksOf(const engine::LinkedText& text) {
  std::vector<Link> links;
  for (const engine::TextLink& link : text.links) links.push_back({link.id, link.begin, link.end});
  return links;
}

TEST(LinkedText, TagsAreTakenOutAndTheirWordsRemembered) {
  struct Case {
    const char* markup;
    const char* shown;
    std::vector<Link> links;
  };
  // Links don't nest: in the row with a and b, the second opening tag ends the first link at 1,
  // and the single closing tag ends the second at 2. A closing tag with nothing open vanishes from
  // the text, and a link around no text is not reported.
  const Case cases[] = {
      {"plain <b>text</b>", "plain <b>text</b>", {}},
      {R"(See <link="https://a.example/p">privacy</link>.)", "See privacy.", {{"https://a.example/p", 4, 11}}},
      {"<link='x'>one</link> and <link=y>two</link>", "one and two", {{"x", 0, 3}, {"y", 8, 11}}},
      {R"(é <link="u">ü</link>)", "é ü", {{"u", 2, 3}}},                    // code points, not bytes
      {R"(open <link="u">to the end)", "open to the end", {{"u", 5, 15}}},  // never closed
      {R"(<link="a">a<link="b">b</link>)", "ab", {{"a", 0, 1}, {"b", 1, 2}}},
      {R"(stray</link> <link="e"></link>empty)", "stray empty", {}},
      {R"(broken <link="u" more)", R"(broken <link="u" more)", {}},
      {R"(<link="u>x</link>)", R"(<link="u>x)", {}},  // a quote never closed: text, not a tag
      // A link inside a character whose bytes the tag splits holds no whole code point.
      {"\xe2<link=u>\x82\xac</link> <link=v>x</link>", "\xe2\x82\xac x", {{"v", 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    const engine::LinkedText parsed = engine::LinkedText::Parse(c.markup);
    EXPECT_EQ(parsed.shown, c.shown);
    EXPECT_EQ(LinksOf(parsed), c.links);
  }
}

}  // namespace
}  // namespace ui_test
