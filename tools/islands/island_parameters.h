// What an island is made of: its shape recipe with the sizes that scale it,
// and the palette that colours the ground by height and slope. Heights are in
// height-map steps (one step is 64 world units); lengths are shares of the map.
#pragma once

#include <cstdint>
#include <string_view>

enum class TIslandShape : int32_t {
  SmallIsland,  // one island in the middle of the sea with a few hills
  LargeIsland,  // land over most of the map, rolling hills and peaks
  Valley,       // two highlands around a low valley with a lake
  Ridge,        // a jagged mountain crest along the whole island
  Archipelago,  // several islands divided by straits
  TwinPeaks,    // two tall peaks with a saddle between them
  Volcano,      // one broad cone with a crater at its top
  Mesa,         // flat-topped plateaus ringed by cliffs
  Dunes,        // low land covered with many small dunes
  Terraces,     // big hills cut into steps
  Fjord,        // a high plateau cut by narrow sea channels
  Bay,          // a large island with a deep bay bitten out of its front
};

// The shape of that name ("SmallIsland", ...); false when there is none.
bool IslandShapeFromName(std::string_view Name, TIslandShape& Shape);

struct TIslandColor {
  uint8_t R = 0, G = 0, B = 0;
};

struct TIslandPalette {
  TIslandColor Seabed{70, 90, 90};
  TIslandColor Sand{200, 185, 140};
  TIslandColor Grass{90, 140, 60};
  TIslandColor Meadow{120, 140, 70};  // grass high up
  TIslandColor Rock{120, 110, 100};
  TIslandColor Snow{235, 240, 245};
  float BeachTop = 3;       // sand up to this height
  float MeadowHeight = 40;  // grass has turned into meadow by this height
  float RockHeight = 100;   // bare rock from this height
  float SnowHeight = 300;   // snow from this height (above 255: none)
  float RockSlope = 2.5f;   // steps per cell beyond which the ground is rock
  float Strata = 0;         // light and dark bands in rock, 0 .. 1
  float Variation = 0.08f;  // share of random brightness change
};

struct TIslandParameters {
  TIslandShape Shape = TIslandShape::LargeIsland;
  uint32_t Seed = 1;
  float Height = 60;       // of the highest hills
  float Length = 0.8f;     // share of the map's width that the land spans
  float Breadth = 0.8f;    // share of the map's depth that the land spans
  float Roughness = 0.25f; // hill noise, as a share of Height
  float Coast = 0.5f;      // raggedness of the coastline, 0 .. 1
  float Terraces = 0;      // height of terrace steps; 0 for none
  float TerraceSharpness = 4;  // how abruptly one step rises to the next
  int32_t Features = 0;    // hills, islands, dunes or channels; 0: the shape's choice
  TIslandPalette Palette;
};
