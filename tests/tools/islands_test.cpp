// The island generator: reproducible islands of every shape that leave room
// for tanks, tank places on dry, level ground spread over the island, and
// trees on dry, gentle ground away from the tanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"
#include "islands/island_generator.h"
#include "islands/island_parameters.h"
#include "islands/tank_places.h"
#include "islands/tree_places.h"

namespace {

// A long, narrow map of 512 by 32 cells; kCell is the world size of one cell, used to turn world
// coordinates into cells and back.
constexpr int32_t kWidth = 512, kDepth = 32, kCell = 256;

std::unique_ptr<THCNMap> Generate(const TIslandParameters& Parameters) {
  auto map = std::make_unique<THCNMap>(kWidth, kDepth, kCell);
  GenerateIsland(Parameters, *map);
  return map;
}

// Height step of the cell at column X, row Z, from the row-major words at X + Z * Width; there is
// no bounds check, so callers stay inside the map.
int32_t Step(const THCNMap& Map, int32_t X, int32_t Z) { return int32_t(map_word::Height(Map.MapWords[size_t(X + Z * Map.Width)])); }

// Spelled exactly as IslandShapeFromName accepts them; the end of the shape test shows that a
// lower-case name is refused.
const char* const kShapeNames[] = {"SmallIsland", "LargeIsland", "Valley",  "Ridge", "Archipelago", "TwinPeaks",
                                   "Volcano",     "Mesa",        "Dunes",   "Terraces", "Fjord",     "Bay"};

}  // namespace

// Two maps from the same seed must match word for word, and a map from a different seed must
// differ.
TEST(IslandGenerator, SameSeedSameIslandOtherSeedOtherIsland) {
  TIslandParameters parameters;
  parameters.Seed = 41;
  const auto first = Generate(parameters), again = Generate(parameters);
  EXPECT_EQ(first->MapWords, again->MapWords);
  parameters.Seed = 42;
  EXPECT_NE(first->MapWords, Generate(parameters)->MapWords);
}

TEST(IslandGenerator, EveryShapeIsAnIslandWithRoomForFourTanks) {
  for (const char* name : kShapeNames) {
    SCOPED_TRACE(name);
    TIslandParameters parameters;
    ASSERT_TRUE(IslandShapeFromName(name, parameters.Shape));
    for (uint32_t seed : {1u, 2u, 3u}) {
      parameters.Seed = seed;
      const auto generated = Generate(parameters);
      const THCNMap& map = *generated;
      int32_t land = 0;
      for (int32_t z = 0; z < kDepth; ++z)
        for (int32_t x = 0; x < kWidth; ++x) {
          // Every cell of the outer ring must be sea at step 0, so each shape is surrounded by
          // water.
          const bool border = x == 0 || z == 0 || x == kWidth - 1 || z == kDepth - 1;
          if (border) {
            EXPECT_EQ(Step(map, x, z), 0) << x << ", " << z;
          }
          land += Step(map, x, z) > 0;
        }
      // More than a tenth of the map must be land: 512 * 32 / 10 = 1638 cells.
      EXPECT_GT(land, kWidth * kDepth / 10);
      // Eight places are asked for, and at least four must be found on every shape and seed.
      EXPECT_GE(FindTankPlaces(map, 8).size(), 4u);
    }
  }
  TIslandShape shape;
  EXPECT_FALSE(IslandShapeFromName("smallisland", shape));
}

TEST(IslandGenerator, ColoursFollowTheGround) {
  TIslandParameters parameters;
  parameters.Shape = TIslandShape::TwinPeaks;
  parameters.Height = 120;
  parameters.Palette.SnowHeight = 90;
  parameters.Palette.Variation = 0;
  const auto generated = Generate(parameters);
  const THCNMap& map = *generated;
  // Only the low 24 bits are compared, as red, green and blue from high to low.
  auto color = [&](int32_t x, int32_t z) { return map_word::WideColor(map.MapWords[size_t(x + z * kWidth)]) & 0xFFFFFF; };
  const auto& p = parameters.Palette;
  // The palette colour, made at most 30 % lighter or darker by the shading of the relief.
  auto near = [](uint32_t wide, const TIslandColor& c) {
    const float r = float(wide >> 16 & 0xFF), g = float(wide >> 8 & 0xFF), b = float(wide & 0xFF);
    // k is how much brighter the cell is than the palette colour; for example, palette (100, 150,
    // 50) against cell (110, 165, 55) gives k = 330 / 300 = 1.1, and each channel lies within 12
    // of k times the palette value.
    const float k = (r + g + b) / float(c.R + c.G + c.B);
    return k > 0.7f && k < 1.3f && std::abs(r - k * c.R) <= 12 && std::abs(g - k * c.G) <= 12 &&
           std::abs(b - k * c.B) <= 12;
  };
  int32_t sea = 0, snow = 0;
  // The loops skip the border so that the neighbours at x ± 1 and z ± 1 stay inside the map.
  for (int32_t z = 1; z < kDepth - 1; ++z)
    for (int32_t x = 1; x < kWidth - 1; ++x) {
      const int32_t h = Step(map, x, z);
      if (h == 0) sea += near(color(x, z), p.Seabed);
      // Snow is only required on high cells, above 110 of the height of 120, that are nearly flat,
      // with neighbours differing by at most 2 along both axes.
      if (h > 110 && std::abs(Step(map, x + 1, z) - Step(map, x - 1, z)) <= 2 &&
          std::abs(Step(map, x, z + 1) - Step(map, x, z - 1)) <= 2)
        snow += near(color(x, z), p.Snow);
      // Every cell at step 1 must be sand.
      if (h == 1) {
        EXPECT_TRUE(near(color(x, z), p.Sand)) << x << ", " << z;
      }
    }
  EXPECT_GT(sea, 1000);
  EXPECT_GT(snow, 0);
}

TEST(TankPlaces, StandOnDryLevelGroundWellApart) {
  TIslandParameters parameters;
  parameters.Shape = TIslandShape::Ridge;
  parameters.Height = 90;
  const auto generated = Generate(parameters);
  const THCNMap& map = *generated;
  const std::vector<TVector3> places = FindTankPlaces(map, 8);
  ASSERT_GE(places.size(), 4u);
  // Places lie on Z = 0, and the test reads their ground on the middle row, 32 / 2 = 16.
  const int32_t row = kDepth / 2;
  for (size_t i = 0; i < places.size(); ++i) {
    const TVector3& p = places[i];
    EXPECT_EQ(p.Z, 0);
    EXPECT_GT(p.Y, float(map.GetHeight(p.X, 0)));
    // World X is turned into a column by shifting by HalfWidth and dividing by the cell size; for
    // example, X + HalfWidth = 2560 gives column 10.
    const int32_t x = int32_t(p.X + map.HalfWidth) / kCell;
    // Five columns around the place must be at step 3 or more, which is dry ground.
    for (int32_t dx = -2; dx <= 2; ++dx) EXPECT_GE(Step(map, x + dx, row), 3);
    // The four neighbouring pairs among those five columns may differ by at most 2 steps.
    for (int32_t dx = -2; dx < 2; ++dx) EXPECT_LE(std::abs(Step(map, x + dx + 1, row) - Step(map, x + dx, row)), 2);
    if (i > 0) {
      // Places come in increasing X, each at least kTankPlaceSpacing cells after the one before.
      EXPECT_GE(p.X - places[i - 1].X, float(kTankPlaceSpacing * kCell));
    }
  }
  // The count caps the result: asking for two gives exactly two, although the map holds more.
  EXPECT_EQ(FindTankPlaces(map, 2).size(), 2u);
}

TEST(TankPlaces, NoneAtSeaAndOneOnASmallFlatIsland) {
  THCNMap map(kWidth, kDepth, kCell);
  // A freshly constructed map is all sea and has no place for a tank.
  EXPECT_TRUE(FindTankPlaces(map, 4).empty());
  for (int32_t z = 10; z < 22; ++z)
    for (int32_t x = 100; x < 110; ++x) map.MapWords[size_t(x + z * kWidth)] = map_word::Make(10, 0, 20, 40, 10);
  const std::vector<TVector3> places = FindTankPlaces(map, 4);
  ASSERT_EQ(places.size(), 1u);
  // The single place on the block at step 10 stands at 10 * 64 + 128 = 768.
  EXPECT_EQ(places[0].Y, float(10 * 64 + 128));
}

TEST(TreePlaces, GrowOnDryGentleGroundClearOfTanksAndTheGameLine) {
  TIslandParameters parameters;
  parameters.Shape = TIslandShape::LargeIsland;
  parameters.Seed = 77;
  const auto generated = Generate(parameters);
  const THCNMap& map = *generated;
  const std::vector<TVector3> tanks = FindTankPlaces(map, 6);
  TTreePlaceRules rules;
  rules.Count = 60;
  rules.MinHeight = 4;
  rules.MaxHeight = 50;
  rules.MaxSlope = 3;
  rules.Seed = 5;
  const std::vector<TVector3> trees = FindTreePlaces(map, tanks, rules);
  EXPECT_EQ(trees.size(), 60u);
  for (size_t i = 0; i < trees.size(); ++i) {
    const TVector3& t = trees[i];
    // Adding 0.5 before truncating rounds to the nearest cell; for example, 12.6 becomes 13.
    const int32_t x = int32_t((t.X + map.HalfWidth) / kCell + 0.5f), z = int32_t((t.Z + map.HalfDepth) / kCell + 0.5f);
    EXPECT_GE(Step(map, x, z), 4) << i;
    EXPECT_LE(Step(map, x, z), 50) << i;
    EXPECT_EQ(t.Y, float(map.GetHeight(t.X, t.Z))) << "on the ground";
    // Trees keep LineClearance cells away from Z = 0, the line on which the tanks stand.
    EXPECT_GE(std::abs(t.Z), rules.LineClearance * kCell) << i;
    for (const TVector3& tank : tanks) EXPECT_GE(std::hypot(tank.X - t.X, tank.Z - t.Z), rules.TankClearance * kCell);
    for (size_t j = 0; j < i; ++j) EXPECT_GE(std::hypot(trees[j].X - t.X, trees[j].Z - t.Z), rules.Spacing * kCell);
  }
  // Running again with the same rules and seed must give the same positions in the same order.
  const std::vector<TVector3> again = FindTreePlaces(map, tanks, rules);
  ASSERT_EQ(again.size(), trees.size());
  for (size_t i = 0; i < trees.size(); ++i) EXPECT_TRUE(again[i].X == trees[i].X && again[i].Z == trees[i].Z) << i;
  // A MaxHeight of 0 lies below the MinHeight of 4, so no ground qualifies and no tree is placed.
  rules.MaxHeight = 0;
  EXPECT_TRUE(FindTreePlaces(map, tanks, rules).empty());
  THCNMap sea(kWidth, kDepth, kCell);
  EXPECT_TRUE(FindTreePlaces(sea, {}, rules).empty());
}
