// Where tanks can start on an island: places on the game line (world Z = 0)
// that are dry, off the beach, flat enough to stand on and spread out.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"

class TMap;

// Tanks need this many cells between them.
inline constexpr int32_t kTankPlaceSpacing = 12;

// At most Count places, ordered from west to east; fewer when the island has
// no room for more. Each lies a little above the ground, for the tank to settle.
std::vector<TVector3> FindTankPlaces(const TMap& Map, int32_t Count);
