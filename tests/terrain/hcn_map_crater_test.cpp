/*
 * Digs craters into a flat 16 x 16 THCNMap through MakeCrater and Crater and checks the new cell
 * heights, the darkened base colours, the lit map, the cell normals and which rows are marked for
 * relighting. Degenerate radii and far-off centres must leave the map usable.
 */
#include <gtest/gtest.h>

#include "terrain/map_fixture.h"

namespace {

// Returns only the red channel of a cell's base colour.
int32_t BaseRed(const THCNMap& map, int32_t x, int32_t z) {
  int32_t a, r, g, b;
  map.GetCellBaseColor(x, z, a, r, g, b);
  return r;
}

TEST(MapCrater, LowersAndDarkensTowardsTheCentre) {
  THCNMap map(16, 16, 256);
  FillMap(map, [](int32_t, int32_t) { return 100u; }, 50, 50, 50, 7);
  map.RelightAll();
  map.MakeCrater(1000, WorldX(map, 8 * 256), WorldZ(map, 8 * 256));
  // The centre sinks by 2 x 1000 / 256 steps; its colour falls to 40 %.
  EXPECT_EQ(map.GetCellHeight(8, 8), 92 * 64);
  EXPECT_EQ(BaseRed(map, 8, 8), 80);
  EXPECT_LT(map.GetCellHeight(10, 8), 100 * 64);
  EXPECT_GT(map.GetCellHeight(10, 8), 92 * 64);
  EXPECT_EQ(map.GetCellHeight(12, 8), 100 * 64);  // 1024 units away: outside
  EXPECT_EQ(BaseRed(map, 12, 8), 200);
  // The lit map's top byte carries the new height, 92.
  EXPECT_EQ(map.LitMap[8 + 8 * 16] >> 24, 92u);
  // Normals changed and the rows are waiting for their new light.
  EXPECT_LT(map.Cells[9 + 8 * 16].NormalY, 127);
  // Rows 4 to 11 wait for relighting from column 4, while row 12 is untouched (-1).
  EXPECT_EQ(map.RowStates[4].StartColumn, 4);
  EXPECT_EQ(map.RowStates[11].StartColumn, 4);
  EXPECT_EQ(map.RowStates[12].StartColumn, -1);
}

TEST(MapCrater, ReachingTheBottomBlackensTheCellAndItsNeighbours) {
  THCNMap map(16, 16, 256);
  FillMap(map, [](int32_t x, int32_t z) { return x == 8 && z == 8 ? 2u : 100u; }, 50, 50, 50, 7);
  map.RelightAll();
  map.Crater(300, false, WorldX(map, 8 * 256), 0, WorldZ(map, 8 * 256), 2, 0.6f);
  // Cell (8, 8) starts at height 2, so the dig bottoms out at 0, which blackens it and its four
  // edge neighbours but not the diagonal (7, 7).
  EXPECT_EQ(map.GetCellHeight(8, 8), 0);
  for (auto [x, z] : {std::pair{8, 8}, {7, 8}, {9, 8}, {8, 7}, {8, 9}}) {
    int32_t a, r, g, b;
    map.GetCellBaseColor(x, z, a, r, g, b);
    EXPECT_EQ(r + g + b, 0) << x << "," << z;
  }
  EXPECT_GT(BaseRed(map, 7, 7), 0);
  map.RelightAll();
  EXPECT_EQ(Visible(map, 9, 8) & 0x3FFFF, 0u);  // black once lit
}

TEST(MapCrater, SmoothingEvensTheDiscAndTinyOrWildCratersAreHarmless) {
  THCNMap map(16, 16, 256);
  FillMap(map, [](int32_t x, int32_t) { return x == 8 ? 200u : 100u; });
  map.Crater(400, true, WorldX(map, 8 * 256), 0, WorldZ(map, 8 * 256), 0, 0);
  EXPECT_LT(map.GetCellHeight(8, 8), 150 * 64);
  // With no light set, the lit map stays equal to the map words.
  EXPECT_EQ(map.MapWords, map.LitMap);

  const auto before = map.MapWords;
  // A radius of 0.5 changes nothing, while 1e30 reaches every cell. The last two calls, with a far
  // centre and a negative radius, only have to finish without harm.
  map.MakeCrater(0.5f, 0, 0);
  EXPECT_EQ(map.MapWords, before);
  map.MakeCrater(1e30f, 0, 0);  // everything within reach: dug to the bottom
  EXPECT_EQ(map.GetCellHeight(3, 3), 0);
  map.MakeCrater(1000, 1e30f, 0);
  map.MakeCrater(-1, 0, 0);
}

}  // namespace
