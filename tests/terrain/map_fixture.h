// Small height maps for the terrain tests: heights and base colours set per cell.
#pragma once

#include <functional>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"
#include "math/light.h"

// Sets every cell's height byte and base colour (6-bit components) and copies
// the words to the lit and visible maps, as loading a terrain file does.
inline void FillMap(THCNMap& Map, const std::function<uint32_t(int32_t X, int32_t Z)>& Height,
                    uint32_t Red = 40, uint32_t Green = 40, uint32_t Blue = 40, uint32_t Fourth = 0) {
  for (int32_t z = 0; z < Map.Depth; ++z)
    for (int32_t x = 0; x < Map.Width; ++x) {
      const size_t index = size_t(x + (z << Map.WidthShift));
      const uint32_t word = map_word::Make(Height(x, z), Fourth, Red, Green, Blue);
      Map.MapWords[index] = Map.LitMap[index] = word;
      Map.Cells[index].SetBaseColor(word & map_word::kColorMask);
    }
  Map.UpdateNormals({0, 0, Map.Width - 1, Map.Depth - 1});
}

// World coordinates of a map-local point (0 at the west and north edges).
inline float WorldX(const THCNMap& Map, float LocalX) { return LocalX - Map.HalfWidth; }
inline float WorldZ(const THCNMap& Map, float LocalZ) { return LocalZ - Map.HalfDepth; }

// A directional light of colour (0.5, 0.5, 0.5) shining along Direction.
inline TLight Sun(TVector3 Direction) {
  TLight light{};
  MakeLight(lkDirectional, Direction, light, 0.5f, 0.5f, 0.5f, 0);
  return light;
}

inline uint32_t Visible(const THCNMap& Map, int32_t X, int32_t Z) {
  return Map.MapWords[size_t(X + (Z << Map.WidthShift))];
}
