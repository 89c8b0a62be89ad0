#pragma once
// engine/render/detail/MipChain.h — the smaller copies of an image that a mipmapped texture
// samples from when it is drawn small, made on the CPU.
//
// Design decisions:
// - Made here rather than by glGenerateMipmap: Mesa's software rasteriser builds and compiles a
//   blit shader for each new texture shape the first time it makes mipmaps, which froze the frame
//   a texture first showed in for 50 to 250 ms. Our textures are small; the CPU does this in
//   well under a millisecond, and every driver then samples the same pixels.
// - Sizes follow GL's rule (each level halves, rounding down, to 1 × 1), so the chain is complete
//   for any size, odd ones included.
// - Each texel is the plain mean of the block of the level above that it covers (colour and alpha
//   alike, as glGenerateMipmap does); with an odd size the last block is three wide.
#include <cstdint>
#include <vector>

namespace engine::detail {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows in the order of the level above
};

// Levels 1 and below of an RGBA8 image of width × height (level 0 is the image itself); empty for
// a 1 × 1 image.
std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::detail
