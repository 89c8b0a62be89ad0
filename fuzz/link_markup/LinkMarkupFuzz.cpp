// Arbitrary label text through the link markup reader: it may not crash or read out of bounds,
// and what it gives back must hold together, since the text layout indexes glyphs by it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/LinkedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  const engine::LinkedText linked = engine::LinkedText::Parse(markup);

  // Tags are only ever taken out.
  if (linked.shown.size() > markup.size()) std::abort();
  if (!engine::LinkedText::HasMarkup(markup) && (linked.shown != markup || !linked.links.empty())) std::abort();

  // Each link covers some shown code points, in order, none past the end.
  std::vector<std::uint32_t> codePoints;
  engine::TextLayout::DecodeUtf8(linked.shown, codePoints);
  std::size_t previousEnd = 0;
  for (const engine::TextLink& link : linked.links) {
    if (link.begin >= link.end || link.end > codePoints.size() || link.begin < previousEnd) std::abort();
    previousEnd = link.end;
  }
  return 0;
}
