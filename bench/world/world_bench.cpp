// Simulation ticks per second of a world of 2,000 processed root items (CPU
// only, no renderer): idle items measure the tick's own walk; moving items
// add what every actor pays, a position change that rebuilds its matrices.
#include <benchmark/benchmark.h>

#include "engine/items/engine_item_classes.h"
#include "engine/world/item.h"
#include "engine/world/world.h"

namespace {

constexpr int kItems = 2000;

// Moves by its velocity every tick, as actors do, and carries one child.
class TDrifter : public TItem {
 public:
  using TItem::TItem;
  bool Process() override {
    SetPosition(VectorAdd(Position, Velocity));
    return TItem::Process();
  }
};

template <typename TKind>
void TickWorld(benchmark::State& state) {
  TWorld world(nullptr, EngineItemClasses());
  world.Initialize();
  world.Paused = false;
  for (int i = 0; i < kItems; ++i) {
    TItem* item = world.AddItem(NewItem<TKind>("item", &world));
    item->Velocity = {0.5f, 0, 0.25f};
    item->AddChild(NewItem<TItem>("part", &world))->SetPosition({0, 1, 0});
  }
  for (auto _ : state) world.Tick();
  state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items/s"] = benchmark::Counter(double(state.iterations()) * kItems, benchmark::Counter::kIsRate);
}

void BM_TickIdleItems(benchmark::State& state) { TickWorld<TItem>(state); }
void BM_TickMovingItems(benchmark::State& state) { TickWorld<TDrifter>(state); }

BENCHMARK(BM_TickIdleItems);
BENCHMARK(BM_TickMovingItems);

}  // namespace
