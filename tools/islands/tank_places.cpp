// Tank places: every column of the game line is checked for dry, level
// ground; then places are picked one by one, each as far as possible from
// those already taken, which spreads them over the whole island.
#include "islands/tank_places.h"

#include <algorithm>
#include <cstdlib>

#include "engine/heightmap/map.h"

namespace {

// Height steps of one cell (the map's queries clamp indices into the grid).
int32_t Step(const TMap& Map, int32_t X, int32_t Z) { return Map.GetCellHeight(X, Z) >> Map.HeightShift; }

bool Standable(const TMap& Map, int32_t X, int32_t Row) {
  constexpr int32_t kShoreMargin = 3;  // cells of dry land around a tank
  constexpr int32_t kDryHeight = 3;    // above the sand at the water's edge
  constexpr int32_t kMaxStep = 2;      // height change between neighbouring cells
  constexpr int32_t kMaxRise = 5;      // height range under a tank
  if (X - kShoreMargin < 1 || X + kShoreMargin > Map.Width - 2) return false;
  int32_t low = 255, high = 0;
  for (int32_t dx = -kShoreMargin; dx <= kShoreMargin; ++dx)
    for (int32_t dz = -2; dz <= 2; ++dz) {
      const int32_t h = Step(Map, X + dx, Row + dz);
      if (h < kDryHeight) return false;
      if (std::abs(dx) <= 2 && dz == 0) {
        low = std::min(low, h);
        high = std::max(high, h);
      }
    }
  for (int32_t dx = -2; dx < 2; ++dx)
    if (std::abs(Step(Map, X + dx + 1, Row) - Step(Map, X + dx, Row)) > kMaxStep) return false;
  return high - low <= kMaxRise && std::abs(Step(Map, X, Row + 1) - Step(Map, X, Row - 1)) <= 2 * kMaxStep;
}

}  // namespace

std::vector<TVector3> FindTankPlaces(const TMap& Map, int32_t Count) {
  const int32_t row = int32_t(Map.HalfDepth) >> Map.CellShift;
  std::vector<int32_t> candidates;
  for (int32_t x = 0; x < Map.Width; ++x)
    if (Standable(Map, x, row)) candidates.push_back(x);

  std::vector<int32_t> chosen;
  while (int32_t(chosen.size()) < Count && !candidates.empty()) {
    // The first place is the westernmost; each next one the farthest from all taken.
    int32_t best = candidates.front(), bestDistance = -1;
    if (!chosen.empty())
      for (int32_t x : candidates) {
        int32_t distance = Map.Width;
        for (int32_t c : chosen) distance = std::min(distance, std::abs(x - c));
        if (distance > bestDistance) {
          best = x;
          bestDistance = distance;
        }
      }
    if (!chosen.empty() && bestDistance < kTankPlaceSpacing) break;
    chosen.push_back(best);
  }
  std::sort(chosen.begin(), chosen.end());

  std::vector<TVector3> places;
  for (int32_t x : chosen) {
    const float worldX = float(x * Map.CellSize) - Map.HalfWidth;
    places.push_back({worldX, float(Map.GetHeight(worldX, 0) + 128), 0});
  }
  return places;
}
