// Mip chains: the level sizes of an image down to 1 x 1, and the building of the smaller
// levels from level 0 in one buffer of intermediate-form words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pixels/resample.h"

struct TMipLevel {
  int32_t Width;
  int32_t Height;
  size_t Offset;  // in pixels, from the start of level 0
};

// Level 0 is Width x Height; each further level halves both sides (each at least 1)
// until the larger side is 1. Empty for a non-positive size.
std::vector<TMipLevel> MipChain(int32_t Width, int32_t Height);

// Total pixels of all levels: the size of the buffer that holds the chain.
size_t MipChainPixels(const std::vector<TMipLevel>& Levels);

// Fills levels 1.. of Pixels from level 0. Without a filter each pixel (x, y) of a
// w x h level takes level-0 pixel (x * W div w, y * H div h); with one, each level is
// a ResampleImage of the whole level 0 with the given support.
void BuildMipLevels(uint32_t* Pixels, const std::vector<TMipLevel>& Levels,
                    TFilterFunction Filter, float Support);
