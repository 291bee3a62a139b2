#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "terrain/map_fixture.h"

namespace {

// 4 x 4 cells of 256 units; cell (0, 0) = 10, its X neighbour 20, its Z neighbour 30.
class MapSampling : public ::testing::Test {
 protected:
  void SetUp() override {
    FillMap(Map, [this](int32_t x, int32_t z) {
      if (x == 0 && z == 0) return 10u;
      if (x == 1 && z == 0) return 20u;
      if (x == 0 && z == 1) return 30u;
      if (x == 1 && z == 1) return FarCorner;
      return 50u;
    });
  }
  int32_t HeightAt(float localX, float localZ) const {
    return Map.GetHeight(WorldX(Map, localX), WorldZ(Map, localZ));
  }

  uint32_t FarCorner = 100;
  THCNMap Map{4, 4, 256};
};

TEST_F(MapSampling, InterpolatesFromTheTriangleThePointLiesIn) {
  EXPECT_EQ(HeightAt(0, 0), 10 * 64);
  EXPECT_EQ(HeightAt(128, 0), (10 + 5) * 64);          // halfway to 20, plus 0.5, truncated
  EXPECT_EQ(HeightAt(0, 64), int32_t(10.5 + 5) * 64);  // a quarter of the way to 30
  // Just beyond the diagonal the far corner (100) takes over.
  EXPECT_EQ(HeightAt(129, 128), int32_t(100.5 + 127 * (30 - 100) / 256.0 + 128 * (20 - 100) / 256.0) * 64);
}

TEST_F(MapSampling, APointOnTheDiagonalLiesOnTheSharedEdge) {
  const int32_t onDiagonal = HeightAt(100, 156);
  const int32_t beyond = HeightAt(101, 156);
  EXPECT_EQ(onDiagonal, int32_t(10.5 + 156 * 20 / 256.0 + 100 * 10 / 256.0) * 64);
  FarCorner = 255;
  SetUp();
  EXPECT_EQ(HeightAt(100, 156), onDiagonal);
  EXPECT_GT(HeightAt(101, 156), beyond);
}

TEST_F(MapSampling, QueriesAtAndBeyondTheEdges) {
  const float halfWidth = Map.HalfWidth, halfDepth = Map.HalfDepth;
  struct Case {
    float X, Z;
    bool Inside;
  };
  const Case cases[] = {
      {-halfWidth, -halfDepth, true},           // cell (0, 0)'s corner
      {-halfWidth - 1.4f, -halfDepth, true},    // rounds into column 0
      {-halfWidth - 1.6f, -halfDepth, false},   // west of the grid
      {halfWidth - 1, halfDepth - 1, true},     // last unit of the last cell
      {halfWidth, 0, false},                    // east edge is outside
      {0, halfDepth, false},                    // south edge is outside
      {0, -halfDepth - 2, false},               // north of the grid
      {1e30f, 0, false},
      {std::numeric_limits<float>::quiet_NaN(), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.X << ", " << c.Z);
    const TVector3 normal = Map.GetNormal(c.X, c.Z);
    if (c.Inside) {
      EXPECT_GT(Map.GetHeight(c.X, c.Z), 0);
      EXPECT_NE(Map.GetColor(c.X, c.Z), 0x808080u);
    } else {
      EXPECT_EQ(Map.GetHeight(c.X, c.Z), 0);
      EXPECT_EQ(Map.GetColor(c.X, c.Z), 0x808080u);
      EXPECT_EQ(normal.X, 0);
      EXPECT_EQ(normal.Y, 1);
      EXPECT_EQ(normal.Z, 0);
    }
  }
  EXPECT_EQ(Map.GetHeight(-halfWidth, -halfDepth), 10 * 64);
  EXPECT_EQ(Map.GetHeight(halfWidth - 1, halfDepth - 1), 50 * 64);  // neighbours clamp to the last cell
}

TEST_F(MapSampling, EdgeClampTakesWesternSamplesFromColumnZero) {
  Map.EdgeClamp = true;
  EXPECT_EQ(Map.GetHeight(-Map.HalfWidth - 500, -Map.HalfDepth), 10 * 64);
  EXPECT_EQ(Map.GetHeight(Map.HalfWidth, -Map.HalfDepth), 0);
}

TEST_F(MapSampling, CellQueriesClampOrWiden) {
  EXPECT_EQ(Map.GetCellHeight(-5, -5), 10 * 64);
  EXPECT_EQ(Map.GetCellHeight(99, 99), 50 * 64);
  Map.MapWords[0] = map_word::Make(10, 63, 1, 2, 3);
  EXPECT_EQ(Map.GetCellColor(0, 0), 252u << 24 | 4u << 16 | 8u << 8 | 12u);
}

TEST_F(MapSampling, ColorInterpolatesEachComponent) {
  Map.MapWords[0] = map_word::Make(10, 0, 0, 0, 0);
  Map.MapWords[1] = map_word::Make(20, 0, 63, 0, 0);  // red 252 at the X neighbour
  const uint32_t color = Map.GetColor(WorldX(Map, 128), WorldZ(Map, 0));
  EXPECT_EQ(color >> 16 & 0xFF, 126u);
  EXPECT_EQ(color & 0xFF, 0u);
}

TEST(MapNormals, SlopeTiltsTheCellNormalDownhill) {
  THCNMap map(8, 8, 256);
  FillMap(map, [](int32_t x, int32_t) { return uint32_t(x * 8); });  // rising towards +X
  const TWordFace normal = map.CalcCellNormal(3, 3);
  // dX = (16 - 32) x 32 = -512, dY = 256: the normal leans towards -X.
  const double length = std::sqrt(512.0 * 512 + 256 * 256);
  EXPECT_EQ(normal.A, std::lrint(-512 / length * 127));
  EXPECT_EQ(normal.B, std::lrint(256 / length * 127));
  EXPECT_EQ(normal.C, 0);
  const TVector3 sampled = map.GetNormal(WorldX(map, 3 * 256), WorldZ(map, 3 * 256));
  EXPECT_FLOAT_EQ(sampled.X, normal.A / 127.0f);
  EXPECT_FLOAT_EQ(sampled.Y, normal.B / 127.0f);
  // Neighbours wrap around the grid: column 0 sees column 7 (height 56) to its west.
  EXPECT_GT(map.CalcCellNormal(0, 3).A, 0);
}

}  // namespace
