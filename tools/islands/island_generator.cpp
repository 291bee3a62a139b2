// Height field, rounding and colouring put together into the map.
#include "islands/island_generator.h"

#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/terrain_file.h"
#include "islands/island_colors.h"
#include "islands/island_heights.h"
#include "islands/island_parameters.h"

// Builds the island's height field, rounds it to bytes, colours it, and loads the resulting words
// into Map at the map's own size.
void GenerateIsland(const TIslandParameters& Parameters, THCNMap& Map) {
  const std::vector<float> heights = IslandHeights(Parameters, Map.Width, Map.Depth);
  std::vector<uint8_t> bytes(heights.size());
  for (size_t i = 0; i < heights.size(); ++i)
    bytes[i] = heights[i] < 0.5f ? 0 : uint8_t(std::lround(std::min(heights[i], 255.0f)));
  Map.LoadFromImage({Map.Width, Map.Depth, ColorIsland(bytes, Map.Width, Map.Depth, Parameters.Palette, Parameters.Seed)});
}
