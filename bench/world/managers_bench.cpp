// CPU time per frame of drawing a scene through the mesh managers on the
// recording fake graphics device: 2,000 small items, or one large mesh. In
// the "changing" runs every mesh is refilled each frame; in the "unchanged"
// runs nothing changes between frames, so the smart manager keeps what the
// previous frame wrote. The fake device's record of calls is emptied outside
// the timing. The Build runs time the managers' buffer builds alone (queue,
// build, empty the queue), without the drawing calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/items/engine_item_classes.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/render_window.h"
#include "engine/world/item.h"
#include "engine/world/mesh_manager.h"
#include "engine/world/world.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

namespace {

class TBenchWindow : public TRenderWindow {
 public:
  TRect OuterRect() override { return {0, 0, 640, 480}; }
  TRect ClientRect() override { return {0, 0, 640, 480}; }
  void SetStyle(uint32_t) override {}
  void SetWindowedStyle(uint32_t) override {}
  void Show(int32_t) override {}
};

// A flat grid of Side x Side vertices (position, normal, texture), static once written.
class TGridMesh : public TTesselator {
 public:
  explicit TGridMesh(int32_t side) : Side(side) {
    PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
    VertexCount = VertexRange = side * side;
    IndexCount = (side - 1) * (side - 1) * 6;
    PrimitiveCount = IndexCount / 3;
  }
  int32_t FillVertices(const TRenderView&, uint8_t* dest) override {
    for (int32_t z = 0; z < Side; ++z)
      for (int32_t x = 0; x < Side; ++x) {
        const int32_t i = z * Side + x;
        SetVertexPosition(dest, i, float(x), 0, float(z));
        SetVertexNormal(dest, i, 0, 1, 0);
        SetVertexUV(dest, i, float(x) / float(Side), float(z) / float(Side));
      }
    VerticesWritten = VertexCount;
    VertexState = mesh_state::Valid;
    return VertexCount;
  }
  int32_t FillIndices(uint16_t* dest) override {
    for (int32_t z = 0; z + 1 < Side; ++z)
      for (int32_t x = 0; x + 1 < Side; ++x) {
        const auto v = uint16_t(z * Side + x), below = uint16_t(v + Side);
        for (uint16_t index : {v, below, uint16_t(below + 1), v, uint16_t(below + 1), uint16_t(v + 1)}) *dest++ = index;
      }
    IndicesWritten = IndexCount;
    IndexState = mesh_state::Valid;
    return IndexCount;
  }

 private:
  int32_t Side;
};

struct TDrawScene {
  TDrawScene(int32_t items, int32_t side) {
    auto system = std::make_unique<TFakeGraphicsSystem>();
    System = system.get();
    Renderer = std::make_unique<TDX8Renderer>(nullptr, nullptr, std::move(system), Clock);
    Renderer->StartDevice(&Window, 640, 480, 32, false, 16, true, 0);
    Renderer->Active = true;
    World = std::make_unique<TWorld>(nullptr, EngineItemClasses(),
                                     std::span<const TResourceClass* const>{}, [] { return 1000u; });
    World->Renderer = Renderer.get();
    World->Initialize();
    for (int32_t i = 0; i < items; ++i) {
      auto item = NewItem<TItem>("item", World.get());
      item->AddMesh(World->AddMeshToWorld(std::make_unique<TGridMesh>(side)));
      item->SetPosition({float(i % 50) * 10, 0, float(i / 50) * 10});
      World->AddItem(std::move(item));
    }
  }
  ~TDrawScene() { World.reset(); }

  void Change() {
    for (int32_t i = 0; i < World->RootCount(); ++i) World->RootItem(i)->MainMesh->Invalidate(false);
  }
  void Frame(bool changing) {
    if (changing) Change();
    World->Frame();
    Renderer->EndFrame();
  }
  // The buffer part of a frame, then the frame counter of a present.
  void Build(bool changing) {
    if (changing) Change();
    for (int32_t i = 0; i < World->RootCount(); ++i) World->RootItem(i)->Render();
    for (int32_t i = 0; i < World->ManagerCount(); ++i) World->ManagerAt(i)->BuildBuffer();
    for (int32_t i = 0; i < World->ManagerCount(); ++i) World->ManagerAt(i)->ResetDrawList();
    ++Renderer->FramesPresented;
  }

  TFakeWindowSystem Clock;
  TBenchWindow Window;
  TFakeGraphicsSystem* System = nullptr;
  std::unique_ptr<TDX8Renderer> Renderer;
  std::unique_ptr<TWorld> World;
};

void DrawFrames(benchmark::State& state, int32_t items, int32_t side) {
  TDrawScene scene(items, side);
  const bool changing = state.range(0) != 0;
  scene.Frame(changing);  // the first frame lays the buffers out
  for (auto _ : state) {
    scene.Frame(changing);
    state.PauseTiming();
    scene.System->Script.Calls.clear();
    state.ResumeTiming();
  }
  state.SetLabel(changing ? "changing" : "unchanged");
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BuildFrames(benchmark::State& state, int32_t items, int32_t side) {
  TDrawScene scene(items, side);
  const bool changing = state.range(0) != 0;
  scene.Frame(changing);
  for (auto _ : state) scene.Build(changing);
  state.SetLabel(changing ? "changing" : "unchanged");
}

void BM_DrawSmallItems(benchmark::State& state) { DrawFrames(state, 2000, 5); }
void BM_DrawLargeMesh(benchmark::State& state) { DrawFrames(state, 1, 255); }
void BM_BuildSmallItems(benchmark::State& state) { BuildFrames(state, 2000, 5); }
void BM_BuildLargeMesh(benchmark::State& state) { BuildFrames(state, 1, 255); }

BENCHMARK(BM_DrawSmallItems)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLargeMesh)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSmallItems)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildLargeMesh)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
