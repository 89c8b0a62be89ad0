// The mipmaps a texture is uploaded with: complete for any size, each texel the mean of its block.
#include "engine/render/detail/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using engine::detail::BuildMipChain;
using engine::detail::MipLevel;

// A grey image whose value at (x, y) is value(x, y), alpha opaque.
template <class Value>
std::vector<std::uint8_t> Grey(int width, int height, Value value) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(value(x, y));
      rgba.insert(rgba.end(), {v, v, v, 255});
    }
  return rgba;
}

std::vector<int> GreyValues(const MipLevel& level) {
  std::vector<int> values;
  for (std::size_t i = 0; i < level.rgba.size(); i += 4) values.push_back(level.rgba[i]);
  return values;
}

TEST(MipChain, EveryLevelHalvesRoundingDownToOneByOne) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> levels;
  };
  const Case cases[] = {
      {1, 1, {}},
      {2, 2, {{1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 7, {{1, 3}, {1, 1}}},
      {256, 96, {{128, 48}, {64, 24}, {32, 12}, {16, 6}, {8, 3}, {4, 1}, {2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const std::vector<MipLevel> chain =
        BuildMipChain(c.width, c.height, Grey(c.width, c.height, [](int, int) { return 7; }));
    ASSERT_EQ(chain.size(), c.levels.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(std::make_pair(chain[i].width, chain[i].height), c.levels[i]) << "level " << i + 1;
      ASSERT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(chain[i].width * chain[i].height * 4));
      EXPECT_EQ(GreyValues(chain[i]), std::vector<int>(chain[i].rgba.size() / 4, 7)) << "a flat image stays flat";
    }
  }
}

TEST(MipChain, EachTexelIsTheMeanOfTheBlockItCovers) {
  // Columns 0, 50, 100, 150, 200 on three rows: the odd last column and row fold into the last block.
  const std::vector<MipLevel> wide = BuildMipChain(5, 3, Grey(5, 3, [](int x, int) { return x * 50; }));
  EXPECT_EQ(GreyValues(wide[0]), (std::vector<int>{25, 150}));
  EXPECT_EQ(GreyValues(wide[1]), (std::vector<int>{88}));  // the mean of 25 and 150, rounded

  // Rows keep their order: the top half of level 0 becomes the top row of level 1.
  const std::vector<MipLevel> tall = BuildMipChain(2, 4, Grey(2, 4, [](int, int y) { return y < 2 ? 0 : 200; }));
  EXPECT_EQ(GreyValues(tall[0]), (std::vector<int>{0, 200}));

  // Colour and alpha are averaged alike, channel by channel.
  const std::vector<std::uint8_t> quad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0};
  EXPECT_EQ(BuildMipChain(2, 2, quad)[0].rgba, (std::vector<std::uint8_t>{64, 64, 64, 128}));
}

}  // namespace
