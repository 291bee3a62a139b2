// Starting a level in the game world.
#include "game/levels/level_start.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "basics/run_counters.h"
#include "engine/fx/particle_system.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/terrain_file.h"
#include "engine/terrain/landscape.h"
#include "engine/world/scene_file.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr const char* kIslandName = "Island";
constexpr const char* kTankPlacesName = "TankPlaces";
constexpr int32_t kPlaceDraws = 1000;
constexpr int32_t kMinPlaces = 2;  // a game needs two tanks

// Takes a root item out of the world for the time the scene loads.
std::unique_ptr<TItem> TakeRootItem(TWorld& World, TItem* Item) {
  return Item && !Item->Parent ? World.RemoveItem(Item) : nullptr;
}

void DestroyChildren(TItem* Group) {
  if (!Group) return;
  while (Group->ChildCount() > 0) {
    TItem* child = Group->Child(Group->ChildCount() - 1);
    if (child)
      Group->RemoveChild(child);
    else
      Group->Children.pop_back();
  }
}

// False when the scene cannot be read whole: the file cannot be opened, a count
// of the scene runs past its end, or an item record cannot be read (the file cut
// short, a record running past the end). The world stays as the read left it.
bool LoadScene(TWorld& World, const std::string& FileName) {
  try {
    return LoadSceneFile(World, FileName) == kStatusOk && World.SkippedItems == 0;
  } catch (const EInOutError&) {
    return false;
  }
}

// The island shows the map; the world reaches as far as the map with a margin.
void AttachTerrain(TGameWorld& World, THCNMap& HeightMap, const TTerrainImage& Terrain) {
  HeightMap.LoadFromImage(Terrain);
  TLandscape* island = dynamic_cast<TLandscape*>(World.FindItem(kIslandName, true));
  World.Ground = island;
  if (!island) return;
  island->SetMap(&HeightMap);
  const float cell = float(HeightMap.CellSize);
  World.Extent = {64 * cell + island->MaxX, 64 * cell + 8000, 16 * cell + island->MaxZ};
}

// A place no earlier slot has (some are left): drawn, or the first free one
// when the draws run out.
int32_t DrawPlace(TWorld& World, int32_t PlaceCount, std::span<const int32_t> Taken) {
  const auto taken = [Taken](int32_t place) { return std::find(Taken.begin(), Taken.end(), place) != Taken.end(); };
  int32_t place = World.RandomInt(PlaceCount);
  for (int32_t draw = 1; draw < kPlaceDraws && taken(place); ++draw) place = World.RandomInt(PlaceCount);
  if (!taken(place)) return place;
  place = 0;
  while (taken(place)) ++place;
  return place;
}

}  // namespace

TLevelStartResult StartLevel(TGameWorld& World, THCNMap& HeightMap, const TLevel& Level, std::span<TPlayer> Players,
                             int32_t PlayerCount, std::span<TItem* const> KeptItems) {
  // Checked first, so that a missing level leaves the world and the kept items as they are.
  std::error_code error;
  if (!std::filesystem::exists(Level.SceneFile, error)) return TLevelStartResult::MissingScene;
  if (!std::filesystem::exists(Level.TerrainFile, error)) return TLevelStartResult::MissingTerrain;
  TTerrainImage terrain;
  if (ReadTerrainFile(Level.TerrainFile, terrain) != kStatusOk) return TLevelStartResult::BadTerrain;

  for (TPlayer& player : Players) player.Tank = nullptr;
  World.ClearTanks();
  std::vector<std::unique_ptr<TItem>> kept;
  for (TItem* item : KeptItems) kept.push_back(TakeRootItem(World, item));
  for (TItem* group : {World.Traces, World.Shells}) {
    kept.push_back(TakeRootItem(World, group));
    DestroyChildren(group);
  }

  const bool wholeScene = LoadScene(World, Level.SceneFile);
  // The level's smoke and fire drift with the wind.
  World.ClearWindAffected();
  World.ForEachItem([&World](TItem& item) {
    if (auto* system = dynamic_cast<TParticleSystem*>(&item)) World.AddWindAffected(system);
    return false;
  });
  for (std::unique_ptr<TItem>& item : kept)
    if (item) World.AddItem(std::move(item));

  AttachTerrain(World, HeightMap, terrain);
  if (!wholeScene) return TLevelStartResult::BadScene;

  TItem* places = World.FindItem(kTankPlacesName, true);
  if (!places) return TLevelStartResult::NoTankPlaces;
  const int32_t placeCount = places->ChildCount();
  if (placeCount < kMinPlaces) return TLevelStartResult::FewPlaces;
  std::vector<int32_t> taken;
  const int32_t slots = std::min<int32_t>(PlayerCount, int32_t(Players.size()));
  for (int32_t slot = 0; slot < slots && int32_t(taken.size()) < placeCount; ++slot) {
    TPlayer& player = Players[size_t(slot)];
    if (!player.TakesPart()) continue;
    player.Place = DrawPlace(World, placeCount, taken);
    taken.push_back(player.Place);
    if (TItem* place = places->Child(player.Place)) player.Tank = World.AddTank(0, place->GetWorldPosition());
  }
  HeightMap.UpdateNormals({0, 0, HeightMap.Width - 1, HeightMap.Depth - 1});
  ++RunCounters.LevelsStarted;
  return TLevelStartResult::Started;
}

std::string LevelStartProblem(TLevelStartResult Result, const TLevel& Level) {
  switch (Result) {
    case TLevelStartResult::Started: return "";
    case TLevelStartResult::MissingScene: return "its scene " + Level.SceneFile + " is missing";
    case TLevelStartResult::MissingTerrain: return "its terrain " + Level.TerrainFile + " is missing";
    case TLevelStartResult::BadTerrain: return "its terrain " + Level.TerrainFile + " is damaged or cut short";
    case TLevelStartResult::BadScene: return "its scene " + Level.SceneFile + " is damaged or cut short";
    case TLevelStartResult::NoTankPlaces: return "its scene has no \"TankPlaces\"";
    case TLevelStartResult::FewPlaces: return "it has fewer than two tank places";
  }
  return "";
}
