// The computer player and whole headless games with the game's templates:
// planning one turn among 4 and 8 tanks (every target and ammunition scored
// and the best one solved), and a game of hard players on the island of seed
// 7 played to its end, in ticks per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/template_loader.h"
#include "sim_game.h"

namespace {

void BM_PlanTurn(benchmark::State& state) {
  TGameWorld world(nullptr);
  world.Paused = false;
  world.Gravity = {0, -10, 0};
  world.Extent = {81920, 24384, 8192};
  world.SetRandomSeed(0, 12345, 1);
  THCNMap map(512, 32, 256);
  for (size_t i = 0; i < map.MapWords.size(); ++i) map.MapWords[i] = map.LitMap[i] = 40u << 24;
  map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
  auto island = NewItem<TIslandLandcape>("Island", &world);
  island->SetMap(&map);
  world.Ground = island.get();

  std::vector<TJsonValue> sources;
  TItemList items;
  std::unique_ptr<TTank> tankTemplate;
  std::string error;
  if (!ReadTemplateFolder(RC_DATA_DIR "/templates", sources, error)) state.SkipWithError(error.c_str());
  for (const TJsonValue& source : sources) ItemsFromJson(world, source, {.WithoutMeshes = true}, items, error);
  if (!InstallGameTemplates(world, std::move(items), tankTemplate, error)) state.SkipWithError(error.c_str());
  for (int64_t i = 0; i < state.range(0); ++i)
    world.AddTank(0, {float(i * 100000 / state.range(0) - 50000), 40 * 64, 0})->Controller = tank_controller::Hard;
  for (int i = 0; i < 100; ++i) world.Tick();  // the tanks settle
  TTank& tank = *world.Tanks.front();

  for (auto _ : state) {
    tank.PlanTurn();
    benchmark::DoNotOptimize(tank.TargetPower);
  }
  world.ClearTanks();
}
BENCHMARK(BM_PlanTurn)->Arg(4)->Arg(8);

void BM_HardGame(benchmark::State& state) {
  TSimOptions options;
  options.DataFolder = RC_DATA_DIR;
  options.AI = TSimAI::Hard;
  options.Players = 4;
  TSimArena arena;
  TSimData data;
  std::string error;
  if (!BuildArena(options, arena, error) || !ReadSimData(options, data, error)) state.SkipWithError(error.c_str());
  int64_t ticks = 0;
  int32_t game = 0;
  for (auto _ : state) {
    TSimGame play(options, arena, data, game++);
    if (!play.Start(error)) state.SkipWithError(error.c_str());
    while (play.Step()) {
    }
    ticks += play.Finish().Ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HardGame)->Unit(benchmark::kMillisecond);

}  // namespace
