// Mip chain sizes down to 1x1 and the construction of the smaller levels.
#include "engine/pixels/mip_chain.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> Sizes(const std::vector<TMipLevel>& Levels) {
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const TMipLevel& level : Levels) sizes.emplace_back(level.Width, level.Height);
  return sizes;
}

float Box(float X) { return X >= -0.5f && X < 0.5f ? 1.0f : 0.0f; }

}  // namespace

TEST(MipChain, LevelSizesReachOneByOne) {
  using Sizes_ = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Sizes(MipChain(8, 2)), (Sizes_{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
  EXPECT_EQ(Sizes(MipChain(1, 5)), (Sizes_{{1, 5}, {1, 2}, {1, 1}}));
  EXPECT_EQ(Sizes(MipChain(6, 7)), (Sizes_{{6, 7}, {3, 3}, {1, 1}}));
  EXPECT_EQ(Sizes(MipChain(1, 1)), (Sizes_{{1, 1}}));
  EXPECT_TRUE(MipChain(0, 4).empty());

  const std::vector<TMipLevel> levels = MipChain(8, 2);
  EXPECT_EQ(levels[1].Offset, 16u);
  EXPECT_EQ(levels[3].Offset, 22u);
  EXPECT_EQ(MipChainPixels(levels), 23u);
}

TEST(MipChain, PointSamplingTakesScaledLevelZeroPixels) {
  const std::vector<TMipLevel> levels = MipChain(4, 2);  // 4x2, 2x1, 1x1
  std::vector<uint32_t> pixels(MipChainPixels(levels), 0);
  for (uint32_t i = 0; i < 8; ++i) pixels[i] = 100 + i;
  BuildMipLevels(pixels.data(), levels, nullptr, 0.5f);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{100, 101, 102, 103, 104, 105, 106, 107, 100, 102, 100}));
}

TEST(MipChain, FilteredLevelsResampleLevelZero) {
  const std::vector<TMipLevel> levels = MipChain(4, 1);  // 4x1, 2x1, 1x1
  std::vector<uint32_t> pixels(MipChainPixels(levels), 0);
  const uint32_t blue[4] = {10, 30, 50, 70};
  for (int i = 0; i < 4; ++i) pixels[static_cast<size_t>(i)] = 0xFF000000 | blue[i];
  BuildMipLevels(pixels.data(), levels, Box, 0.5f);
  // Pairs average to 20 and 60. The last level comes from level 0 with four weights of
  // 64 on pixels -1..2, the mirrored -1 being pixel 1: (30 + 10 + 30 + 50) / 4 = 30.
  EXPECT_EQ(pixels[4], 0xFF000014u);
  EXPECT_EQ(pixels[5], 0xFF00003Cu);
  EXPECT_EQ(pixels[6], 0xFF00001Eu);
}
