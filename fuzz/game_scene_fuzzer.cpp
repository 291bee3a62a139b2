// Scene reader with the game's item classes: loads the input as a scene into
// a game world, sets the game up from it as a level start does (templates,
// a small height map under its landscape, a tank on each tank place), fires
// every ammunition template and starts every explosion template, ticks a few
// times, dumps the scene as JSON, then saves it and checks that the saved
// file reads back whole into a new game world, and that what that world
// saves reads back and saves again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "basics/json.h"
#include "basics/memory_stream.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/scene_json.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/levels/game_setup.h"
#include "scene_world.h"

namespace {

using TGameHarness = TSceneHarness<TGameWorld>;

constexpr int32_t kTicks = 12;
constexpr int32_t kMaxTanks = 8;

std::vector<uint8_t> Save(TWorld& world) {
  TMemoryDStream saved;
  if (world.SaveScene(saved) != kStatusOk) std::abort();
  return saved.Bytes();
}

void PlaceTanks(TGameWorld& world) {
  if (world.TankTemplates.empty()) return;
  const TItem* places = world.FindItem("TankPlaces", true);
  for (int32_t i = 0; places && i < places->ChildCount() && i < kMaxTanks; ++i)
    if (const TItem* place = places->Child(i)) world.AddTank(0, place->GetWorldPosition());
  if (world.Tanks.empty()) world.AddTank(0, {0, 0, 0});
}

void Fire(TGameWorld& world) {
  TTank* shooter = world.Tanks.empty() ? nullptr : world.Tanks.front();
  const TVector3 from = VectorAdd(shooter ? shooter->GetWorldPosition() : TVector3{}, {0, 200, 0});
  for (int32_t i = 0; TACAmmo* ammo = world.GetAmmo(i); ++i) world.SpawnAmmo(*ammo, from, shooter);
  if (const TItem* effects = world.ExplosionTemplates.get())
    for (int32_t i = 0; i < effects->ChildCount(); ++i)
      if (const TItem* effect = effects->Child(i)) world.SpawnExplosion(effect->Name, from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THCNMap map(32, 32, 256);  // outlives the world whose landscape shows it
  std::vector<uint8_t> first;
  {
    TGameHarness harness;
    TGameWorld& world = harness.World;
    TMemoryDStream input(std::vector<uint8_t>(data, data + size));
    world.LoadScene(input);
    PrepareGameWorld(world);
    if (TLandscape* landscape = WorldLandscape(world)) landscape->SetMap(&map);
    PlaceTanks(world);
    world.NewGame();
    world.NextTurn();
    world.Paused = false;
    Fire(world);
    for (int32_t i = 0; i < kTicks; ++i) world.Tick();
    WriteJson(SceneToJson(world));
    first = Save(world);
  }
  // Play leaves derived state (bounds of groups whose children moved) as it
  // was; a scene read back saves the same bytes each time after the first.
  TGameHarness again;
  std::vector<uint8_t> saved = first;
  for (int32_t round = 0; round < 2; ++round) {
    TMemoryDStream reread(saved);
    if (again.World.LoadScene(reread) != kStatusOk || again.World.SkippedItems != 0) std::abort();
    std::vector<uint8_t> next = Save(again.World);
    if (round == 1 && next != saved) std::abort();
    saved = std::move(next);
  }
  return 0;
}
