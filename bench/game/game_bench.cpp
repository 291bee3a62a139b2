// Game world ticks on the game's 512 x 32 cell map: eight settled tanks and
// a number of shells in flight, each shell sweeping against every root item
// and the terrain once per tick. The run with no shells is the baseline.
#include <benchmark/benchmark.h>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/shells.h"
#include "game/tank.h"

namespace {

constexpr int kTanks = 8;

void BM_GameTick(benchmark::State& state) {
  TGameWorld world(nullptr);
  world.Paused = false;
  THCNMap map(512, 32, 256);
  for (size_t i = 0; i < map.MapWords.size(); ++i) map.MapWords[i] = map.LitMap[i] = 40u << 24;
  map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
  auto island = NewItem<TIslandLandcape>("Island", &world);
  island->SetMap(&map);
  world.Ground = island.get();
  world.Extent = {81920, 24384, 8192};  // as the game sets it for this map
  world.Shells = world.AddItem(NewItem<TItem>("Shells", &world));

  auto tank = NewItem<TTank>("Tank", &world);
  tank->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 30, 0}, {60, 30, 40}));
  tank->AddChild(NewItem<TItem>("Barrel", &world));
  tank->MaxHitPoints = 100;
  world.AddTankTemplate(tank.get());
  for (int i = 0; i < kTanks; ++i) world.AddTank(0, {float(i * 8000 - 28000), 40 * 64, 0});
  for (int i = 0; i < 100; ++i) world.Tick();  // the tanks settle

  // Shells hovering high above the island: every tick sweeps, nothing hits.
  auto shell = NewItem<TShell>("Shell", &world);
  shell->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {10, 10, 10}));
  for (int64_t i = 0; i < state.range(0); ++i) world.SpawnAmmo(*shell, {float(i * 800 - 30000), 9000, 0}, nullptr);

  for (auto _ : state) world.Tick();
  state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_GameTick)->Arg(0)->Arg(16)->Arg(64);

}  // namespace
