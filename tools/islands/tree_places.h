// Where trees grow on an island: dry cells above the beach, below the given
// height, not too steep, clear of the tank places and of the game line, a
// few cells apart from each other. Seeded, so a level keeps its trees.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"

class TMap;

struct TTreePlaceRules {
  int32_t Count = 0;
  float MinHeight = 4;    // height steps: above the beach
  float MaxHeight = 255;  // height steps: below the tree line (rock, snow)
  float MaxSlope = 2;     // height steps between neighbouring cells
  float Spacing = 2;      // cells between trees
  float TankClearance = 6;  // cells around a tank place
  float LineClearance = 2;  // cells on either side of the game line (world Z = 0)
  uint32_t Seed = 1;
};

// Up to Rules.Count places on the ground (world coordinates), in a seeded
// order; fewer when the island has no more room.
std::vector<TVector3> FindTreePlaces(const TMap& Map, const std::vector<TVector3>& TankPlaces,
                                     const TTreePlaceRules& Rules);
