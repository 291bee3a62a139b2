// Building rcsim's terrain and finding where the tanks stand.
#include "sim_arena.h"

#include "engine/heightmap/hcn_map.h"
#include "islands/island_generator.h"
#include "islands/island_parameters.h"
#include "islands/tank_places.h"
#include "sim_options.h"

namespace {
// The game's map: 512 x 32 cells of 256 units.
constexpr int32_t kIslandWidth = 512, kIslandDepth = 32;
}  // namespace

// Loads Options.TerrainFile when one is given, or else generates an island of the named shape and
// seed onto a 512 by 32 map. The arena keeps only the map's image and the tank places found on it.
bool BuildArena(const TSimOptions& Options, TSimArena& Arena, std::string& Error) {
  THCNMap map(kIslandWidth, kIslandDepth, kArenaCellSize);
  if (!Options.TerrainFile.empty()) {
    if (!map.LoadFromFile(Options.TerrainFile)) {
      Error = Options.TerrainFile + ": not a terrain file that can be read";
      return false;
    }
  } else {
    TIslandParameters parameters;
    if (!IslandShapeFromName(Options.IslandShape, parameters.Shape)) {
      Error = "no island shape \"" + Options.IslandShape + "\"";
      return false;
    }
    parameters.Seed = Options.IslandSeed;
    GenerateIsland(parameters, map);
  }
  Arena.Image = map.ToImage();
  // Asks for up to Options.Players places; an arena with fewer than two is refused.
  Arena.Places = FindTankPlaces(map, Options.Players);
  if (Arena.Places.size() < 2) {
    Error = "the terrain has room for fewer than two tanks";
    return false;
  }
  return true;
}

std::unique_ptr<THCNMap> MakeArenaMap(const TSimArena& Arena) {
  // Each call builds a new map from the stored image, sized from the image rather than from the
  // island constants.
  auto map = std::make_unique<THCNMap>(Arena.Image.Width, Arena.Image.Depth, kArenaCellSize);
  map->LoadFromImage(Arena.Image);
  // Normals are computed over the whole grid, from cell 0,0 to the last column and row, after the
  // heights they depend on have been loaded.
  map->UpdateNormals({0, 0, map->Width - 1, map->Depth - 1});
  return map;
}
