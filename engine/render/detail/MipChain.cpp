/*
 * Builds each smaller image from the one before it, halving until both sides are 1. Every
 * destination texel averages a block of source texels, and the blocks cover the source without
 * gaps or overlap.
 */
#include "engine/render/detail/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine::detail {
namespace {

// The source columns (or rows) [first, end) that destination texel i of count covers.
struct Span {
  int first, end;
};

// Integer division shares out the remainder: 5 columns into 2 give [0, 2) and [2, 5). A side
// already at 1 maps to [0, 1), so it is never empty.
Span SourceSpan(int i, int sourceCount, int count) { return {i * sourceCount / count, (i + 1) * sourceCount / count}; }

MipLevel Halve(int width, int height, const std::uint8_t* rgba) {
  MipLevel level{std::max(1, width / 2), std::max(1, height / 2), {}};
  level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
  std::uint8_t* out = level.rgba.data();
  for (int y = 0; y < level.height; ++y) {
    const Span rows = SourceSpan(y, height, level.height);
    for (int x = 0; x < level.width; ++x, out += 4) {
      const Span columns = SourceSpan(x, width, level.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = rows.first; sy < rows.end; ++sy) {
        const std::uint8_t* texel = rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(columns.first)) *
                                               4;
        for (int sx = columns.first; sx < columns.end; ++sx, texel += 4)
          for (std::size_t c = 0; c < 4; ++c) sum[c] += texel[c];
      }
      const auto count = static_cast<unsigned>((rows.end - rows.first) * (columns.end - columns.first));
      // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 3, not 2.
      for (std::size_t c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return level;
}

}  // namespace

std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<MipLevel> chain;
  const std::uint8_t* above = rgba.data();
  while (width > 1 || height > 1) {
    chain.push_back(Halve(width, height, above));
    width = chain.back().width;
    height = chain.back().height;
    // Halve has finished with the old pointer before push_back can move the levels, so it is only
    // refreshed here.
    above = chain.back().rgba.data();
  }
  return chain;
}

}  // namespace engine::detail
