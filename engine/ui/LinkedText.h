#pragma once
// engine/ui/LinkedText.h — a label's text with its links taken out: what is drawn and which parts
// of it are links. Plain data.
//
// Markup: <link="https://example.com/privacy">privacy policy</link>. The identifier may also be
// written in single quotes or bare (<link=id>). Every other tag is text like any other.
//
// Design decisions
//   - A link is a range of code points of the shown text, the unit the text layout places, so
//     the layout can give the rectangles a link covers on screen.
//   - Bad markup is shown, never refused: an opening tag without its ">" stays as text, a link
//     left open runs to the end, a new link ends the one before, and a stray closing tag and a
//     link around nothing are dropped. Whatever the bytes, the links come in order, do not
//     overlap and lie inside the shown text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLink {
  std::string id;         // what the markup names: an address, for the consent notice
  std::size_t begin = 0;  // first code point of the shown text that belongs to the link
  std::size_t end = 0;    // one past the last
};

struct LinkedText {
  std::string shown;            // the text without link tags
  std::vector<TextLink> links;  // in the order they appear

  static LinkedText Parse(std::string_view markup);
  // Whether the text holds any link markup at all (so plain texts skip the parse).
  static bool HasMarkup(std::string_view text);
};

}  // namespace engine
