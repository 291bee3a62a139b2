// An image of intermediate-form words (B in byte 0, G, R, A in byte 3), rows top first.
#pragma once

#include <cstdint>
#include <vector>

struct TPixelImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;  // Width * Height words
};
