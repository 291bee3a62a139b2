// Vertex and audio format codes, UV defaults and the sine table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "math/audio_format.h"
#include "math/sin_table.h"
#include "math/uv_array.h"
#include "math/vertex_format.h"

namespace {

TEST(VertexFormatTest, SizesAndOffsets) {
  struct Case {
    TVertexFormat Code;
    uint32_t Size, Weights, Normal, Diffuse, Specular, TexCoords;
  };
  // Each offset is where that component would start, so an absent component shares the offset of
  // the next one. In the first case Diffuse, Specular and TexCoords all sit at 24. In the last
  // case the offsets run 12, 24, 36, 40, 44, and 16 bytes of texture coordinates make 60.
  const Case cases[] = {
      {MakeVertexFormat(false, true, false, false, 1, 0), 32, 12, 12, 24, 24, 24},
      {MakeVertexFormat(true, false, true, false, 1, 0), 28, 16, 16, 16, 20, 20},
      {MakeVertexFormat(false, false, true, false, 0, 0), 16, 12, 12, 12, 16, 16},
      {MakeVertexFormat(false, true, true, true, 2, 3), 60, 12, 24, 36, 40, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(VertexSize(c.Code), c.Size);
    EXPECT_EQ(VertexComponentOffset(c.Code, vcWeights), c.Weights);
    EXPECT_EQ(VertexComponentOffset(c.Code, vcNormal), c.Normal);
    EXPECT_EQ(VertexComponentOffset(c.Code, vcDiffuse), c.Diffuse);
    EXPECT_EQ(VertexComponentOffset(c.Code, vcSpecular), c.Specular);
    EXPECT_EQ(VertexComponentOffset(c.Code, vcTexCoords), c.TexCoords);
  }
  EXPECT_EQ(MakeVertexFormat(true, true, true, true, 2, 3), 0x3020Fu);
}

// The block size is bits / 8 × channels: 16-bit mono gives 2, 8-bit stereo gives 2, and 16-bit
// stereo gives 4.
TEST(AudioFormatTest, RoundTrip) {
  const TAudioFormatInfo info = UnpackAudioFormat(MakeAudioFormat(44100, 16, 1));
  EXPECT_EQ(info.Channels, 1u);
  EXPECT_EQ(info.Bits, 16u);
  EXPECT_EQ(info.Rate, 44100u);
  EXPECT_EQ(info.BlockSize, 2u);
  EXPECT_EQ(UnpackAudioFormat(MakeAudioFormat(22050, 8, 2)).BlockSize, 2u);
  EXPECT_EQ(UnpackAudioFormat(MakeAudioFormat(11025, 16, 2)).BlockSize, 4u);
}

TEST(UVArrayTest, DefaultReplacesContentsWithWholeTexture) {
  // The five non-default rectangles check that the old contents are thrown away, not just
  // overwritten in place.
  TUVArray uvs(5, TUVRect{0.5f, 0.5f, 0.1f, 0.1f});
  DefaultUVArray(uvs);
  ASSERT_EQ(uvs.size(), 1u);
  EXPECT_EQ(uvs[0].U, 0);
  EXPECT_EQ(uvs[0].Width, 1);
  EXPECT_EQ(uvs[0].Height, 1);
}

TEST(SinTableTest, MatchesSineToSinglePrecision) {
  // Entry i holds sin(2πi / 512), so index 128 is a quarter turn and 256 a half turn.
  for (int i = 0; i < kSinTableSize; ++i)
    ASSERT_NEAR(SinTable[i], std::sin(2 * std::numbers::pi * i / 512), 1e-7) << i;
  EXPECT_EQ(SinTable[0], 0);
  EXPECT_EQ(SinTable[256], 0);
  EXPECT_EQ(SinTable[128], 1);
  EXPECT_EQ(SinTable[384], -1);
  EXPECT_EQ(TableCos(0), 1);
  // TableCos(−128) and TableSin(640) only give these values if indices wrap modulo 512.
  EXPECT_EQ(TableCos(-128), 0);  // wraps: cos(-quarter turn)
  EXPECT_EQ(TableSin(512 + 128), 1);
}

}  // namespace
