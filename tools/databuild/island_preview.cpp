// Front-and-above view of an island in its lit colours.
#include "island_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"

namespace {

constexpr float kPitch = 0.5235988f;  // the game's camera looks down by 30 degrees
constexpr uint32_t kSky = 0xFF9CC4E4, kSea = 0xFF2E6A8C, kMarker = 0xFFE02020;

}  // namespace

TPixelImage IslandPreview(const THCNMap& Map, const std::vector<TVector3>& Places, int32_t Scale) {
  // Screen rows per world unit, and the screen height of a point (Y up, Z away from the camera).
  const float unit = float(Scale) / float(Map.CellSize);
  const float cosPitch = std::cos(kPitch), sinPitch = std::sin(kPitch);
  const float top = 255.0f * 64 * cosPitch + float(Map.Depth * Map.CellSize) * sinPitch;
  auto screenY = [&](float y, float zi) { return int32_t((top - (y * cosPitch + zi * Map.CellSize * sinPitch)) * unit); };
  const int32_t width = Map.Width * Scale, height = screenY(-1500, 0) + 1;

  TPixelImage image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), kSky)};
  auto fill = [&](int32_t x, int32_t y0, int32_t y1, uint32_t color) {
    for (int32_t y = std::max(0, y0); y <= std::min(height - 1, y1); ++y) image.Pixels[size_t(y) * size_t(width) + size_t(x)] = color;
  };
  for (int32_t px = 0; px < width; ++px) {
    const int32_t xi = px / Scale;
    fill(px, screenY(0, float(Map.Depth)), height - 1, kSea);
    // Each row's ground reaches down to where the nearer row's ground shows,
    // or to the water line in front of the land.
    for (int32_t zi = Map.Depth - 1; zi >= 0; --zi) {
      const uint32_t word = Map.MapWords[size_t(xi + zi * Map.Width)];
      if (map_word::Height(word) == 0) continue;
      const uint32_t nearer = zi > 0 ? map_word::Height(Map.MapWords[size_t(xi + (zi - 1) * Map.Width)]) : 0;
      const int32_t bottom = nearer > 0 ? screenY(float(nearer * 64), float(zi - 1)) : screenY(0, float(zi) - 0.5f);
      fill(px, screenY(float(map_word::Height(word) * 64), float(zi)), bottom, map_word::WideColor(word) | 0xFF000000);
    }
  }
  // The top view below the front view, north (the far side) up.
  const int32_t frontHeight = height;
  image.Height += Map.Depth * Scale;
  image.Pixels.resize(size_t(width) * size_t(image.Height));
  for (int32_t y = frontHeight; y < image.Height; ++y)
    for (int32_t px = 0; px < width; ++px) {
      const int32_t zi = Map.Depth - 1 - (y - frontHeight) / Scale;
      const uint32_t word = Map.MapWords[size_t(px / Scale + zi * Map.Width)];
      image.Pixels[size_t(y) * size_t(width) + size_t(px)] =
          map_word::Height(word) == 0 ? kSea : map_word::WideColor(word) | 0xFF000000;
    }
  for (const TVector3& place : Places) {
    const int32_t px = int32_t((place.X + Map.HalfWidth) * unit);
    const int32_t py = screenY(place.Y, (place.Z + Map.HalfDepth) / float(Map.CellSize));
    for (int32_t dx = -Scale; dx <= Scale; ++dx) fill(std::clamp(px + dx, 0, width - 1), py - 4 * Scale, py, kMarker);
  }
  return image;
}
