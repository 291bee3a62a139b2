// The island's height field: the shape recipe's features (island bodies,
// hills, cones, plateaus, dips and channels) summed over a sea floor, with a
// ragged coast, hill noise and optional terraces.
#pragma once

#include <cstdint>
#include <vector>

struct TIslandParameters;

// Width x Depth heights in steps, row by row (Z outer); 0 or less is sea.
// The outermost cells are always sea, so the land is an island.
std::vector<float> IslandHeights(const TIslandParameters& Parameters, int32_t Width, int32_t Depth);
