// Filtered resize against hand-computed values: weights, truncating division, mirrored
// and clamped edges, sub-rectangles.
#include "engine/pixels/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

float Box(float X) { return X >= -0.5f && X < 0.5f ? 1.0f : 0.0f; }
float Tent(float X) { return std::fabs(X) < 1.0f ? 1.0f - std::fabs(X) : 0.0f; }
// Weights 512 at the centre and -128 at each neighbour.
float Sharpen(float X) { return X == 0.0f ? 2.0f : (std::fabs(X) == 1.0f ? -0.5f : 0.0f); }
// Weights 256, -128, -128: they sum to zero.
float Cancelling(float X) { return X == 0.0f ? 1.0f : (std::fabs(X) == 1.0f ? -0.5f : 0.0f); }
float WideTent(float X) { return std::fabs(X) < 3.0f ? 1.0f - std::fabs(X) / 3.0f : 0.0f; }

constexpr uint32_t Argb(uint32_t A, uint32_t R, uint32_t G, uint32_t B) {
  return A << 24 | R << 16 | G << 8 | B;
}

std::vector<uint32_t> Resize(TFilterFunction Filter, float Support, const std::vector<uint32_t>& Src,
                             int32_t SrcWidth, int32_t SrcHeight, int32_t DstWidth, int32_t DstHeight) {
  std::vector<uint32_t> dst(static_cast<size_t>(DstWidth * DstHeight), 0xDEADBEEF);
  ResampleImage(Filter, Src.data(), {0, 0, SrcWidth, SrcHeight}, Support, SrcWidth, dst.data(),
                {0, 0, DstWidth, DstHeight}, DstWidth);
  return dst;
}

// One channel value per pixel, the same value in the blue channel of every pixel.
std::vector<uint32_t> BlueRow(std::vector<uint32_t> Values) {
  for (uint32_t& v : Values) v = Argb(255, 0, 0, v);
  return Values;
}

}  // namespace

TEST(ResampleImage, BoxFilterHalvingAveragesPixelPairs) {
  std::vector<uint32_t> src(16);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) src[y * 4 + x] = Argb(255 - 10 * x, 40 * x, 40 * y, 10 * x + 10 * y);
  // Blue at (0,0): (0 + 10 + 10 + 20) / 4 = 10; green only varies with y: 20 and 100.
  EXPECT_EQ(Resize(Box, 0.5f, src, 4, 4, 2, 2),
            (std::vector<uint32_t>{Argb(250, 20, 20, 10), Argb(230, 100, 20, 30),
                                   Argb(250, 20, 100, 30), Argb(230, 100, 100, 50)}));
}

// Tent filter at half size: weights (128, 128) for the first column and (64, 128, 64)
// for the second, the left neighbour of column 0 mirrored onto column 1.
TEST(ResampleImage, TentFilterHalvingMatchesHandComputedValues) {
  std::vector<uint32_t> src(16);
  const uint32_t blue[4] = {0, 103, 200, 41};
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) src[y * 4 + x] = Argb(255, 60 * x + 10 * y, blue[y], blue[x]);
  // Blue 128 * 103 / 256 = 51.5 truncates to 51; (64*103 + 128*200 + 64*41) / 256 = 136.
  // Red: columns give 30+10y and 120+10y, then rows (35, 50) and (125, 140).
  EXPECT_EQ(Resize(Tent, 1.0f, src, 4, 4, 2, 2),
            (std::vector<uint32_t>{Argb(255, 35, 51, 51), Argb(255, 125, 51, 136),
                                   Argb(255, 50, 136, 51), Argb(255, 140, 136, 136)}));
}

TEST(ResampleImage, NegativeWeightsClampAndCancellingWeightsDivideBy256) {
  // 512 * 255 / 256 = 510 clamps to 255; -255 and -127 clamp to 0.
  EXPECT_EQ(Resize(Sharpen, 1.0f, BlueRow({0, 255, 0, 0}), 4, 1, 4, 1),
            (std::vector<uint32_t>{Argb(255, 0, 0, 0), Argb(255, 0, 0, 255), Argb(255, 0, 0, 0),
                                   Argb(255, 0, 0, 0)}));
  // Weights that sum to 0 divide by 256: a lone 100 keeps its value in both passes.
  std::vector<uint32_t> spot(16, 0);
  spot[5] = Argb(0, 0, 0, 100);
  const std::vector<uint32_t> out = Resize(Cancelling, 1.0f, spot, 4, 4, 4, 4);
  EXPECT_EQ(out[5], Argb(0, 0, 0, 100));
  EXPECT_EQ(out[4], 0u);  // -100 clamps to 0
}

TEST(ResampleImage, FilterWiderThanTheImageStaysInside) {
  // Every tap of a 1-pixel source lands on that pixel.
  EXPECT_EQ(Resize(WideTent, 3.0f, {Argb(1, 2, 3, 4)}, 1, 1, 3, 3),
            std::vector<uint32_t>(9, Argb(1, 2, 3, 4)));
  const std::vector<uint32_t> out = Resize(WideTent, 3.0f, BlueRow({80, 80, 80, 80}), 4, 1, 1, 1);
  EXPECT_EQ(out, BlueRow({80}));
}

TEST(ResampleImage, StrongReductionFallsBackToNearestPixel) {
  // At 1/512 every box weight rounds to zero; the pixel is not left black.
  std::vector<uint32_t> src(512, Argb(255, 200, 100, 50));
  EXPECT_EQ(Resize(Box, 0.5f, src, 512, 1, 1, 1), std::vector<uint32_t>{Argb(255, 200, 100, 50)});
}

TEST(ResampleImage, WorksInsideRectanglesOfLargerImages) {
  // Source: a 2x1 rectangle at (1, 1) of a 4x3 image; destination: 1x1 at (2, 0) of 3x2.
  std::vector<uint32_t> src(12, Argb(9, 9, 9, 9));
  src[5] = Argb(255, 0, 0, 100);
  src[6] = Argb(255, 0, 0, 200);
  std::vector<uint32_t> dst(6, 0x01010101);
  ResampleImage(Box, src.data(), {1, 1, 3, 2}, 0.5f, 4, dst.data(), {2, 0, 3, 1}, 3);
  EXPECT_EQ(dst, (std::vector<uint32_t>{0x01010101, 0x01010101, Argb(255, 0, 0, 150), 0x01010101,
                                        0x01010101, 0x01010101}));
}
