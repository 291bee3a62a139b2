// The ground rcsim plays on: a terrain image, from a level's terrain file or
// from the island generator, and the tank places spread along its game line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/heightmap/terrain_file.h"
#include "math/vector.h"

class THCNMap;
struct TSimOptions;

inline constexpr int32_t kArenaCellSize = 256;

struct TSimArena {
  TTerrainImage Image;
  std::vector<TVector3> Places;  // west to east, a little above the ground
};

// The terrain of the options and up to Options.Players tank places on dry,
// level ground. False with Error when the terrain cannot be had or holds
// fewer than two places.
bool BuildArena(const TSimOptions& Options, TSimArena& Arena, std::string& Error);
// A fresh height map of the arena with its normals, so that the craters of
// one game do not carry over into the next.
std::unique_ptr<THCNMap> MakeArenaMap(const TSimArena& Arena);
