/*
 * Drives THCNMap's sun and point lighting. Each test fills a map, sets ambient and lights through
 * SetLight, then relights all rows or marks rectangles dirty and lets RelightRow or the budgeted
 * Relight clear them. It checks packed lit colours, shadow direction, the order and cost of
 * relighting rows, and that a point light's brightening can be undone with RestoreDynamicArea.
 */
#include <gtest/gtest.h>

#include <vector>

#include "math/color.h"
#include "terrain/map_fixture.h"

namespace {

// Grey ambient of 96 per channel.
const uint32_t kAmbient = PackColor(96, 96, 96, 0);

// Installs a single sun along the given direction, on top of the grey ambient.
void Light(THCNMap& map, TVector3 sunDirection) {
  const TLight sun = Sun(sunDirection);
  map.SetLight(kAmbient, {&sun, 1});
}

TEST(MapLighting, AFlatCellUnderAVerticalSunGetsAmbientPlusFullSun) {
  THCNMap map(8, 4, 256);
  FillMap(map, [](int32_t, int32_t) { return 10u; });
  Light(map, {0, -1, 0});
  // The unit downward direction is kept as -126 in fixed point, and the sun's red as 128.
  EXPECT_EQ(map.SunLight.Direction.B, -126);
  EXPECT_EQ(map.SunLight.Red, 128);
  map.RelightAll();
  // lambda = 126 x 127; lit: t = lambda x 32; L = t x 128 >> 15 = 2000;
  // red = 40 x (96 x 64 + 2000) >> 13 = 39.
  EXPECT_EQ(map_word::Red(Visible(map, 3, 2)), 39u);
  EXPECT_EQ(map_word::Height(Visible(map, 3, 2)), 10u);
}

TEST(MapLighting, AVerticalSunSweepsTowardsEastAndCastsNoLastingShadow) {
  THCNMap map(16, 4, 256);
  FillMap(map, [](int32_t x, int32_t) { return x == 5 ? 200u : 10u; });
  Light(map, {0, -1, 0});
  map.RelightAll();
  map.InvalidateLighting({9, 1, 12, 1});
  // The rectangle covers columns 9 to 12 of row 1; under a vertical sun relighting starts at its
  // left edge.
  EXPECT_EQ(map.RowStates[1].StartColumn, 9);
  EXPECT_EQ(map.RelightRow(1, 1), 16 - 9);  // from the start column to the east edge
  // The slope of -16320 drops the shadow line to the ground one cell behind the obstacle.
  EXPECT_EQ(Visible(map, 8, 1), Visible(map, 12, 1));
  EXPECT_EQ(Visible(map, 8, 1), Visible(map, 1, 1));
}

TEST(MapLighting, ShadowsFallAlongTheSunsXDirection) {
  for (float sunX : {1.0f, -1.0f}) {
    SCOPED_TRACE(sunX);
    THCNMap map(64, 2, 256);
    FillMap(map, [](int32_t x, int32_t) { return x == 32 ? 100u : 10u; });
    Light(map, {sunX, -1, 0});
    map.RelightAll();
    // Measures the offset from the obstacle along the sun's X direction, so one lambda serves both
    // suns.
    const auto red = [&](int32_t offset) { return map_word::Red(Visible(map, 32 + int32_t(sunX) * offset, 0)); };
    EXPECT_LT(red(5), red(29));   // behind the obstacle: shadowed
    EXPECT_EQ(red(29), red(-29)); // beyond the shadow: as lit as the sunny side
  }
}

TEST(MapLighting, RelightServesRowsNearestRowZeroFirstWithinItsBudget) {
  THCNMap map(8, 64, 256);  // budget 16 x 8 = 128 cells: 16 whole rows per call
  FillMap(map, [](int32_t, int32_t) { return 10u; });
  Light(map, {1, -1, 0});
  map.RelightAll();
  map.InvalidateLighting({0, 40, 7, 63});
  map.InvalidateLighting({0, 0, 7, 9});
  // The first call serves rows 0 to 9 (80 cells), then rows 40 to 45 (48 cells), 128 in all.
  map.Relight();
  EXPECT_EQ(map.RelightWork, 128);
  const std::vector<int> pendingAfterFirst = [&] {
    std::vector<int> pending;
    for (const TMapRowState& state : map.RowStates) pending.push_back(state.Pending);
    return pending;
  }();
  for (int row = 0; row < 64; ++row) {
    const bool served = row <= 9 || (row >= 40 && row <= 45);
    const bool dirty = row <= 9 || row >= 40;
    EXPECT_EQ(pendingAfterFirst[size_t(row)], dirty && !served ? 1 : 0) << "row " << row;
  }
  // 16 rows of 8 cells, 46 to 61, use the whole budget again, leaving rows 62 and 63 pending.
  map.Relight();  // rows 0-9 and 40-45 turn clean at no cost; 46-61 are swept
  EXPECT_EQ(map.RelightWork, 128);
  EXPECT_EQ(map.RowStates[0].StartColumn, -1);
  EXPECT_EQ(map.RowStates[61].Pending, 0);
  EXPECT_EQ(map.RowStates[62].Pending, 1);
  map.Relight();
  map.Relight();
  // The third call sweeps the last two rows, so the fourth finds nothing to do.
  EXPECT_EQ(map.RelightWork, 0);
  for (const TMapRowState& state : map.RowStates) EXPECT_EQ(state.StartColumn, -1);
}

TEST(MapLighting, ARowStartingAtItsDownwindEdgeCostsNothing) {
  THCNMap map(8, 2, 256);
  FillMap(map, [](int32_t, int32_t) { return 10u; });
  Light(map, {1, -1, 0});
  map.RelightAll();
  // With the sun along +X, column 7 is the downwind edge of an 8-wide map.
  map.InvalidateLighting({7, 0, 7, 0});
  map.Relight();
  EXPECT_EQ(map.RelightWork, 0);
  map.Relight();
  EXPECT_EQ(map.RowStates[0].StartColumn, -1);
}

TEST(MapLighting, AWesternSunStartsRowsAtTheRightmostDirtyColumn) {
  THCNMap map(16, 2, 256);
  FillMap(map, [](int32_t, int32_t) { return 10u; });
  Light(map, {-1, -1, 0});
  map.RelightAll();
  map.InvalidateLighting({2, 0, 5, 0});
  map.InvalidateLighting({3, 0, 9, 0});
  // Of the two rectangles, the rightmost dirty column is 9, so the relight runs from 9 down to 0,
  // 10 cells.
  EXPECT_EQ(map.RowStates[0].StartColumn, 9);
  EXPECT_EQ(map.RelightRow(0, 1), 10);
}

TEST(MapLighting, APointLightFirstOnlyChangesTheAmbientColour) {
  THCNMap map(8, 2, 256);
  TLight point{};
  MakeLight(lkPoint, {0, 0, 0}, point, 1, 1, 1, 100);
  map.SetLight(0x123456, {&point, 1});
  EXPECT_EQ(map.Ambient, 0x123456u);
  // SetLight with only a point light stores the ambient and marks no row dirty.
  for (const TMapRowState& state : map.RowStates) EXPECT_EQ(state.StartColumn, -1);
}

TEST(MapLighting, APointLightBrightensNearbyCellsUntilRestored) {
  THCNMap map(8, 8, 256);
  FillMap(map, [](int32_t, int32_t) { return 0u; }, 10, 10, 10);
  TLight point{};
  MakeLight(lkPoint, {512, 100, 512}, point, 1, 1, 1, 100);
  map.ApplyDynamicLight(point);
  EXPECT_EQ(map_word::Red(Visible(map, 2, 2)), 63u);  // right under it: capped
  // Two cells east: D = 512^2 + 100^2, gain Trunc((1 - D / 16320^2) x 12700 / sqrt(D) + 0.5) = 24,
  // so each channel gains 24 x 255 div 128 = 47.
  EXPECT_EQ(map_word::Green(Visible(map, 4, 2)), 10u + 47u);
  EXPECT_EQ(map_word::Height(Visible(map, 4, 2)), 0u);
  // The light's Reference X stays at 512.
  EXPECT_FLOAT_EQ(point.Reference.X, 512);

  TMapLight converted;
  map.ConvertLight(point, converted);
  // Restoring the area the light touched returns every map word to its lit value.
  map.RestoreDynamicArea(converted);
  EXPECT_EQ(map.MapWords, map.LitMap);
}

}  // namespace
