// Tree places: every cell is checked against the rules, the cells that pass
// are shuffled with the level's seed, and trees are taken in that order
// wherever they keep their spacing; each stands somewhere inside its cell.
#include "islands/tree_places.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/heightmap/map.h"
#include "islands/island_noise.h"

namespace {

int32_t Step(const TMap& Map, int32_t X, int32_t Z) { return Map.GetCellHeight(X, Z) >> Map.HeightShift; }

bool Grows(const TMap& Map, int32_t X, int32_t Z, const TTreePlaceRules& Rules) {
  if (X < 1 || Z < 1 || X > Map.Width - 2 || Z > Map.Depth - 2) return false;
  const int32_t h = Step(Map, X, Z);
  if (float(h) < Rules.MinHeight || float(h) > Rules.MaxHeight) return false;
  for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const int32_t n = Step(Map, X + dx, Z + dz);
    // Every neighbour dry too, so that no tree leans out over the water.
    if (float(n) < Rules.MinHeight || float(std::abs(n - h)) > Rules.MaxSlope) return false;
  }
  return true;
}

}  // namespace

std::vector<TVector3> FindTreePlaces(const TMap& Map, const std::vector<TVector3>& TankPlaces,
                                     const TTreePlaceRules& Rules) {
  std::vector<TVector3> places;
  if (Rules.Count <= 0 || Map.Width <= 0 || Map.Depth <= 0) return places;
  const float cell = float(Map.CellSize);
  TIslandRandom random(uint64_t(Rules.Seed) * 7919 + 17);
  std::vector<TVector3> candidates;
  for (int32_t z = 0; z < Map.Depth; ++z)
    for (int32_t x = 0; x < Map.Width; ++x) {
      if (!Grows(Map, x, z, Rules)) continue;
      // Somewhere inside the cell, not on its corner.
      const float wx = (float(x) + random.Range(-0.4f, 0.4f)) * cell - Map.HalfWidth;
      const float wz = (float(z) + random.Range(-0.4f, 0.4f)) * cell - Map.HalfDepth;
      if (std::abs(wz) < Rules.LineClearance * cell) continue;
      const bool nearTank = std::any_of(TankPlaces.begin(), TankPlaces.end(), [&](const TVector3& tank) {
        return std::hypot(tank.X - wx, tank.Z - wz) < Rules.TankClearance * cell;
      });
      if (!nearTank) candidates.push_back({wx, 0, wz});
    }
  // A seeded shuffle, the same on every build.
  for (size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[size_t(random.Int(0, int32_t(i) - 1))]);

  const float spacing = Rules.Spacing * cell;
  for (const TVector3& candidate : candidates) {
    if (int32_t(places.size()) >= Rules.Count) break;
    const bool crowded = std::any_of(places.begin(), places.end(), [&](const TVector3& tree) {
      return std::hypot(tree.X - candidate.X, tree.Z - candidate.Z) < spacing;
    });
    if (!crowded) places.push_back({candidate.X, float(Map.GetHeight(candidate.X, candidate.Z)), candidate.Z});
  }
  return places;
}
