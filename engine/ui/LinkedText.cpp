#include "engine/ui/LinkedText.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

constexpr std::string_view OpenTag = "<link=";
constexpr std::string_view CloseTag = "</link>";

struct OpeningTag {
  std::string id;
  std::size_t length;  // bytes of the whole tag
};

// The tag at the start of text, if it is a complete opening tag.
std::optional<OpeningTag> ReadOpeningTag(std::string_view text) {
  std::string_view rest = text.substr(OpenTag.size());
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    const char quote = rest.front();
    const std::size_t closingQuote = rest.find(quote, 1);
    if (closingQuote == std::string_view::npos || closingQuote + 1 >= rest.size() || rest[closingQuote + 1] != '>')
      return std::nullopt;
    return OpeningTag{std::string(rest.substr(1, closingQuote - 1)), OpenTag.size() + closingQuote + 2};
  }
  const std::size_t close = rest.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  return OpeningTag{std::string(rest.substr(0, close)), OpenTag.size() + close + 1};
}

// Byte offsets become code point indices as the layout counts them (a stray byte is one).
std::size_t CodePointsIn(std::string_view utf8) {
  thread_local std::vector<std::uint32_t> cps;
  TextLayout::DecodeUtf8(utf8, cps);
  return cps.size();
}

struct ByteSpan {
  std::string id;
  std::size_t begin, end;
};

}  // namespace

bool LinkedText::HasMarkup(std::string_view text) {
  return text.find(OpenTag) != std::string_view::npos || text.find(CloseTag) != std::string_view::npos;
}

LinkedText LinkedText::Parse(std::string_view markup) {
  LinkedText result;
  std::vector<ByteSpan> spans;
  std::optional<ByteSpan> open;
  auto closeOpen = [&] {
    if (open && open->end > open->begin) spans.push_back(*open);
    open.reset();
  };

  for (std::size_t i = 0; i < markup.size();) {
    const std::string_view rest = markup.substr(i);
    if (rest.starts_with(CloseTag)) {
      if (open) open->end = result.shown.size();
      closeOpen();
      i += CloseTag.size();
      continue;
    }
    if (rest.starts_with(OpenTag)) {
      if (std::optional<OpeningTag> tag = ReadOpeningTag(rest)) {
        if (open) open->end = result.shown.size();
        closeOpen();
        open = ByteSpan{std::move(tag->id), result.shown.size(), result.shown.size()};
        i += tag->length;
        continue;
      }
    }
    result.shown.push_back(markup[i]);
    ++i;
  }
  if (open) open->end = result.shown.size();
  closeOpen();

  // A tag in the middle of a broken UTF-8 sequence can make a prefix count more code points than
  // the whole text holds there, so the ranges are kept in order, inside the text and not empty.
  const std::string_view shown = result.shown;
  const std::size_t total = CodePointsIn(shown);
  std::size_t previousEnd = 0;
  for (ByteSpan& span : spans) {
    const std::size_t begin = std::max(previousEnd, std::min(total, CodePointsIn(shown.substr(0, span.begin))));
    const std::size_t end = std::min(total, CodePointsIn(shown.substr(0, span.end)));
    if (begin >= end) continue;
    result.links.push_back({std::move(span.id), begin, end});
    previousEnd = end;
  }
  return result;
}

}  // namespace engine
