/*
 * Bakes two font faces into one bitmap and answers glyph lookups from the tables built on the way.
 * The constructor does all the work in a fixed order: it paints the white block, lets Bake() pack
 * each face below it, then expands and flips the bitmap into the texture. Nothing changes the
 * tables afterwards, so pointers from Find() stay valid as long as the atlas does. A face whose
 * file fails leaves the other usable.
 */
#include "engine/render/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kReservedRows = 4;  // the white block lives in the first rows

struct Range {
  std::uint32_t first;
  int count;
};
// First code point and count: {32, 95} covers 32 to 126, and {0x2013, 20} ends at 0x2026.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 20}, {0x20AC, 1}};

std::string& RegularFile() {
  static std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return file;
}
std::string& BoldFile() {
  static std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return file;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives the same empty result as an empty one, and Bake() rejects both.
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Changes the paths only; an atlas that is already baked keeps its glyphs.
void FontAtlas::SetFontFiles(std::string regular, std::string bold) {
  RegularFile() = std::move(regular);
  BoldFile() = std::move(bold);
}

FontAtlas& FontAtlas::Instance() {
  if (Runtime::Exists()) return Runtime::Current().Service<FontAtlas>();
  // Measuring text needs no run (tools, headless layout); that atlas never serves a Runtime.
  static FontAtlas outsideAnyRun(RegularFile(), BoldFile());
  return outsideAnyRun;
}

FontAtlas::FontAtlas(Runtime&) : FontAtlas(RegularFile(), BoldFile()) {}

FontAtlas::FontAtlas(const std::string& regular, const std::string& bold) {
  std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  for (int y = 0; y < kReservedRows; ++y)
    for (int x = 0; x < kReservedRows; ++x) bitmap[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;

  stbtt_pack_context pack;
  // The packer sees only the rows after the reserved ones, so it cannot overwrite the white block,
  // and its y coordinates count from there. The padding of 2 pixels keeps neighbouring glyphs from
  // bleeding into each other when filtered.
  stbtt_PackBegin(&pack, bitmap.data() + static_cast<std::size_t>(kReservedRows) * kAtlasSize, kAtlasSize,
                  kAtlasSize - kReservedRows, kAtlasSize, 2, nullptr);
  Bake(0, regular, &pack);
  Bake(1, bold, &pack);
  stbtt_PackEnd(&pack);

  // Stored white with the coverage in alpha, flipped so that rows run bottom to top like every
  // other texture; glyph uvs were flipped to match in Bake().
  std::vector<std::uint8_t> rgba(bitmap.size() * 4);
  for (int y = 0; y < kAtlasSize; ++y) {
    for (int x = 0; x < kAtlasSize; ++x) {
      const std::size_t src = static_cast<std::size_t>(y) * kAtlasSize + x;
      const std::size_t dst = (static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize + x) * 4;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
      rgba[dst + 3] = bitmap[src];
    }
  }
  _texture = Texture::FromPixels(kAtlasSize, kAtlasSize, std::move(rgba), "font atlas");
  const float texel = 1.0f / kAtlasSize;
  // After the flip the white block fills the top four texel rows. This rect runs between the
  // centres of its texels 1 and 2 on both axes, so bilinear filtering at full size reads white
  // only.
  _whiteUv = Rect2D{1.5f * texel, 1.0f - 2.5f * texel, texel, texel};
}

bool FontAtlas::Bake(int faceIndex, const std::string& file, void* packContext) {
  Face& face = _faces[static_cast<std::size_t>(faceIndex)];
  // The array starts as zeros, which would point at glyph 0.
  face.ascii.fill(-1);
  const std::vector<unsigned char> data = ReadFile(file);
  stbtt_fontinfo info;
  // The font info keeps pointing into data, so data must live until the metrics below are read.
  if (data.empty() || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
    log::Error(fmt::format("Font file '{}' is missing or unreadable; its text will not be drawn", file));
    return false;
  }
  auto* pack = static_cast<stbtt_pack_context*>(packContext);
  const float top = static_cast<float>(kReservedRows) / kAtlasSize;
  for (const Range& range : kRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(range.count));
    // STBTT_POINT_SIZE makes kBakeSize the em size, matching the scale used for the face metrics
    // below. When space runs out, baking goes on with the glyphs that fitted.
    if (stbtt_PackFontRange(pack, data.data(), 0, STBTT_POINT_SIZE(kBakeSize), static_cast<int>(range.first),
                            range.count, chars.data()) == 0)
      log::Warning(fmt::format("Font atlas is full: some glyphs of '{}' are missing", file));
    for (int i = 0; i < range.count; ++i) {
      const stbtt_packedchar& c = chars[static_cast<std::size_t>(i)];
      Glyph g;
      g.x0 = c.xoff;
      g.x1 = c.xoff2;
      // The packer's y runs down from the baseline, so both edges are negated and swapped: yoff
      // -30 and yoff2 2 become y1 30 and y0 -2, a glyph reaching 2 pixels below the baseline.
      g.y0 = -c.yoff2;
      g.y1 = -c.yoff;
      g.advance = c.xadvance;
      // Packed rows are offset by the reserved rows, then flipped to bottom-up.
      const float u0 = static_cast<float>(c.x0) / kAtlasSize, u1 = static_cast<float>(c.x1) / kAtlasSize;
      const float vTop = top + static_cast<float>(c.y0) / kAtlasSize;
      const float vBottom = top + static_cast<float>(c.y1) / kAtlasSize;
      // The lower edge becomes the rect's origin. Packed rows 96 to 136 lie at bitmap rows 100 to
      // 140, giving v = 884/1024 and height 40/1024.
      g.uv = Rect2D{u0, 1.0f - vBottom, u1 - u0, vBottom - vTop};
      const std::uint32_t cp = range.first + static_cast<std::uint32_t>(i);
      // An index rather than a pointer, because the vector moves its glyphs as it grows.
      const int index = static_cast<int>(face.glyphs.size());
      face.glyphs.push_back(g);
      if (cp < 128) face.ascii[cp] = index;
      else face.other[cp] = index;
    }
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
  face.ascent = static_cast<float>(ascent) * scale;
  face.descent = static_cast<float>(descent) * scale;
  face.lineGap = static_cast<float>(lineGap) * scale;
  // Set last; until then Find() returns nullptr for this face.
  face.loaded = true;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(FontStyle style, std::uint32_t codepoint) const {
  const Face& face = GetFace(style);
  if (!face.loaded) return nullptr;
  int index = -1;
  if (codepoint < 128) {
    index = face.ascii[codepoint];
  } else if (auto it = face.other.find(codepoint); it != face.other.end()) {
    index = it->second;
  }
  // Also reached by ASCII codes outside the baked ranges, such as a newline, whose entry is still
  // -1.
  if (index < 0) index = face.ascii['?'];
  return index < 0 ? nullptr : &face.glyphs[static_cast<std::size_t>(index)];
}

}  // namespace engine
