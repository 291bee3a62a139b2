// Colouring of an island's ground: sand at the shore, grass turning into
// meadow, bare rock high up and on steep slopes, snow on the peaks, with
// random variation so that the ground does not look painted.
#pragma once

#include <cstdint>
#include <vector>

struct TIslandPalette;

// Map words (height byte and base colour) for Width x Depth height bytes.
std::vector<uint32_t> ColorIsland(const std::vector<uint8_t>& Heights, int32_t Width, int32_t Depth,
                                  const TIslandPalette& Palette, uint32_t Seed);
