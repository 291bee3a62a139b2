// Mip level sizes and the point-sampled or filtered construction of the smaller levels.
#include "engine/pixels/mip_chain.h"

#include <algorithm>

std::vector<TMipLevel> MipChain(int32_t Width, int32_t Height) {
  std::vector<TMipLevel> levels;
  // A non-positive side gives an empty chain, for which MipChainPixels returns 0 and
  // BuildMipLevels does nothing.
  if (Width <= 0 || Height <= 0) return levels;
  levels.push_back({Width, Height, 0});
  // Example: 8 x 2 gives 8 x 2 at offset 0, 4 x 1 at 16, 2 x 1 at 20 and 1 x 1 at 22, for 23
  // pixels in all.
  while (std::max(levels.back().Width, levels.back().Height) > 1) {
    const TMipLevel& last = levels.back();
    levels.push_back({std::max(last.Width / 2, 1), std::max(last.Height / 2, 1),
                      last.Offset + static_cast<size_t>(last.Width) * static_cast<size_t>(last.Height)});
  }
  return levels;
}

size_t MipChainPixels(const std::vector<TMipLevel>& Levels) {
  if (Levels.empty()) return 0;
  const TMipLevel& last = Levels.back();
  return last.Offset + static_cast<size_t>(last.Width) * static_cast<size_t>(last.Height);
}

void BuildMipLevels(uint32_t* Pixels, const std::vector<TMipLevel>& Levels,
                    TFilterFunction Filter, float Support) {
  if (Levels.size() < 2) return;
  const TMipLevel& top = Levels.front();
  std::vector<int32_t> sourceColumn;
  for (size_t n = 1; n < Levels.size(); ++n) {
    const TMipLevel& level = Levels[n];
    uint32_t* dst = Pixels + level.Offset;
    if (Filter != nullptr) {
      // Every filtered level is resampled from the whole of level 0, not from the level above it.
      ResampleImage(Filter, Pixels, {0, 0, top.Width, top.Height}, Support, top.Width, dst,
                    {0, 0, level.Width, level.Height}, level.Width);
      continue;
    }
    sourceColumn.resize(static_cast<size_t>(level.Width));
    for (int32_t x = 0; x < level.Width; ++x)
      sourceColumn[static_cast<size_t>(x)] =
          static_cast<int32_t>(static_cast<int64_t>(x) * top.Width / level.Width);
    for (int32_t y = 0; y < level.Height; ++y) {
      // The 64-bit products keep y * top.Height and x * top.Width from overflowing.
      const int64_t sourceRow = static_cast<int64_t>(y) * top.Height / level.Height;
      const uint32_t* src = Pixels + sourceRow * top.Width;
      uint32_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(level.Width);
      for (int32_t x = 0; x < level.Width; ++x) row[x] = src[sourceColumn[static_cast<size_t>(x)]];
    }
  }
}
