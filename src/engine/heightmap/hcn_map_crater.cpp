// THCNMap craters: lowering and darkening a disc of cells.
#include <algorithm>
#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_arithmetic.h"
#include "engine/heightmap/map_word.h"

// Uses the default crater: no smoothing, depth factor 2 and darkening 0.6.
void THCNMap::MakeCrater(float Radius, float X, float Z) { Crater(Radius, false, X, 0, Z, 2.0f, 0.6f); }

void THCNMap::Crater(float Radius, bool Smooth, float X, float /*Y*/, float Z, float DepthFactor,
                     float Darkening) {
  // The negated test also rejects a NaN radius.
  if (!(Radius >= 1)) return;
  // Map-local coordinates of the centre. Unlike Locate, no 0.5 is added.
  const double x = double(X) + HalfWidth, z = double(Z) + HalfDepth, radius = Radius;
  if (!std::isfinite(x) || !std::isfinite(z)) return;
  // Rounds, then divides as integers. Division truncates towards zero, so small negative values
  // map to cell 0.
  auto cellOf = [&](double V) { return RoundInt(V) / CellSize; };
  const TMapRect range = {cellOf(x - radius), cellOf(z - radius), cellOf(x + radius), cellOf(z + radius)};
  // A blast of any size digs only the cells of the map.
  const TMapRect cells = {std::max(range.Left, 0), std::max(range.Top, 0), std::min(range.Right, Width - 1),
                          std::min(range.Bottom, Depth - 1)};

  int32_t lastFourth = 0;  // fourth component of the last base colour read
  for (int32_t j = cells.Top; j <= cells.Bottom; ++j) {
    for (int32_t i = cells.Left; i <= cells.Right; ++i) {
      // Distance is measured from the cell's corner at i × CellSize.
      const double dx = double(i) * CellSize - x, dz = double(j) * CellSize - z;
      const double distanceSquared = dx * dx + dz * dz;
      if (!(distanceSquared <= radius * radius)) continue;
      const double distance = std::sqrt(distanceSquared);
      const size_t index = size_t(Index(i, j));
      // The depth falls linearly to 0 at the rim. With radius 64, CellSize 16 and DepthFactor 2,
      // the centre is lowered by 8 steps.
      const double lowered = double(map_word::Height(MapWords[index])) - (radius - distance) / CellSize * DepthFactor;
      const int32_t height = std::min(TruncInt(std::max(lowered, 0.0) + 0.5), 255);
      MapWords[index] = map_word::WithHeight(MapWords[index], uint32_t(height));
      // A cell dug to 0 has itself and its four in-map neighbours turned black. They keep the
      // fourth component last read in this call, or 0 if none was read yet.
      if (height != 0) {
        int32_t a, r, g, b;
        GetCellBaseColor(i, j, a, r, g, b);
        lastFourth = a;
        // The factor is 1 - Darkening at the centre and 1 at the rim. The min ensures darkening
        // never brightens.
        const double factor = 1 - Darkening + Darkening * distance / radius;
        auto darken = [&](int32_t C) { return std::min(C, TruncInt(factor * C + 0.5)); };
        SetCellBaseColor(i, j, a, darken(r), darken(g), darken(b));
      } else {
        const int32_t around[5][2] = {{i, j}, {i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& [ni, nj] : around)
          if (ni >= 0 && ni < Width && nj >= 0 && nj < Depth) SetCellBaseColor(ni, nj, lastFourth, 0, 0, 0);
      }
      // Without smoothing, the lit copy takes the dug word directly. With smoothing, it is copied
      // after averaging.
      if (!Smooth) LitMap[index] = MapWords[index];
    }
  }

  if (Smooth) {
    auto height = [&](int32_t i, int32_t j) {
      return int32_t(map_word::Height(MapWords[size_t(Index(i & (Width - 1), j & (Depth - 1)))]));
    };
    ForEachWrapped(range.Top, range.Bottom, Depth, [&](int32_t j) {
      ForEachWrapped(range.Left, range.Right, Width, [&](int32_t i) {
        // Each height becomes the mean of its four neighbours, not counting itself. Updating in
        // place means cells averaged earlier feed the later ones, and the unclipped range wraps
        // across edges.
        const int32_t sum = height(i - 1, j) + height(i + 1, j) + height(i, j - 1) + height(i, j + 1);
        const size_t index = size_t(Index(i, j));
        MapWords[index] = map_word::WithHeight(MapWords[index], uint32_t(RoundInt(sum / 4.0)));
        LitMap[index] = MapWords[index];
      });
    });
  }
  // Smoothing wraps around the edges; digging does not.
  UpdateNormals(Smooth ? range : cells);
}
