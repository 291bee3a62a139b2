// CPU time of the particle systems: 10 smokes of 2,000 live particles each
// (turned quads, fading in, colour ramps), one simulation tick and one frame
// of projection and mesh filling through the smart managers on the recording
// fake graphics device. Heap allocations are counted over the timed frames,
// with the calls the fake device records (it formats each one into a string):
// the particles themselves allocate nothing in a steady state, as the Tick and
// Build runs (no drawing calls but the stream locks) show.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <bit>

#include "engine/items/engine_item_classes.h"
#include "engine/fx/ps_smoke.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/render_window.h"
#include "engine/world/mesh_manager.h"
#include "engine/world/world.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

namespace {

std::atomic<uint64_t> Allocations{0};

}  // namespace

// Every allocation of the program is counted (GCC takes the malloc inside for
// a mismatch with the free in the matching delete).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int32_t kSystems = 10;
constexpr int32_t kParticles = 2000;
constexpr int32_t kLifetime = 200;

class TBenchWindow : public TRenderWindow {
 public:
  TRect OuterRect() override { return {0, 0, 1024, 768}; }
  TRect ClientRect() override { return {0, 0, 1024, 768}; }
  void SetStyle(uint32_t) override {}
  void SetWindowedStyle(uint32_t) override {}
  void Show(int32_t) override {}
};

struct TParticleScene {
  TParticleScene() {
    auto system = std::make_unique<TFakeGraphicsSystem>();
    System = system.get();
    Renderer = std::make_unique<TDX8Renderer>(nullptr, nullptr, std::move(system), Clock);
    Renderer->StartDevice(&Window, 1024, 768, 32, false, 16, true, 0);
    Renderer->Active = true;
    Renderer->SetProjection(0.9f, 1024.0f / 768.0f, 100, 200000);
    Renderer->SetCamera({0, 800, -7000, 0.9f, 0, 0, 0});
    World = std::make_unique<TWorld>(nullptr, EngineItemClasses(),
                                     std::span<const TResourceClass* const>{}, [] { return 1000u; });
    World->Renderer = Renderer.get();
    World->Initialize();
    World->Paused = false;
    for (int32_t i = 0; i < kSystems; ++i) {
      auto smoke = NewItem<TPSSmoke>("smoke", World.get());
      TProperties list;
      smoke->GetProperties(list);
      auto set = [&list](std::string_view name, int32_t value) { FindProperty(list, name)->Value = value; };
      auto setSingle = [&list](std::string_view name, float value) {
        FindProperty(list, name)->Value = std::bit_cast<int32_t>(value);
      };
      set("Particles default color", int32_t(0xE0605C58));
      set("End color", int32_t(0xB0A8A49E));
      set("Particles default size", 500);
      set("Particles default lifetime", kLifetime);
      set("Max particles", kParticles + 100);
      set("Rotation support", 1);
      set("Fade in length", 16);
      set("Colored length", 70);
      set("Rotation speed", 2);
      setSingle("Density", float(kParticles) / kLifetime);
      setSingle("Emitter radius", 300);
      setSingle("Global velocity Y", 6);
      setSingle("Expansion speed", 1.5f);
      setSingle("Slowdown", 0.97f);
      setSingle("Grow speed", 0.004f);
      smoke->SetProperties(list);
      smoke->SetPosition({float(i - kSystems / 2) * 700, 0, 0});
      smoke->Initialize();
      World->AddItem(std::move(smoke));
    }
    // Up to the steady state: as many particles born as die each tick.
    for (int32_t tick = 0; tick < kLifetime + 20; ++tick) World->Tick();
    for (int32_t frame = 0; frame < 3; ++frame) Frame();
  }
  ~TParticleScene() { World.reset(); }

  int32_t LiveParticles() const {
    int32_t live = 0;
    for (int32_t i = 0; i < World->RootCount(); ++i)
      live += static_cast<const TParticleSystem*>(World->RootItem(i))->ParticleCount();
    return live;
  }
  void Frame() {
    World->Frame();
    Renderer->EndFrame();
    System->Script.Calls.clear();
  }

  TFakeWindowSystem Clock;
  TBenchWindow Window;
  TFakeGraphicsSystem* System = nullptr;
  std::unique_ptr<TDX8Renderer> Renderer;
  std::unique_ptr<TWorld> World;
};

// Runs Step per iteration, with the fake device's record emptied outside the timing.
template <typename TStep>
void Measure(benchmark::State& state, TParticleScene& scene, TStep Step) {
  const uint64_t before = Allocations;
  uint64_t calls = 0;
  for (auto _ : state) {
    Step();
    state.PauseTiming();
    calls += scene.System->Script.Calls.size();
    scene.System->Script.Calls.clear();
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] = double(Allocations - before) / double(state.iterations());
  state.counters["device calls/frame"] = double(calls) / double(state.iterations());
  state.counters["particles"] = double(scene.LiveParticles());
}

void BM_ParticleTickAndFrame(benchmark::State& state) {
  TParticleScene scene;
  Measure(state, scene, [&] {
    scene.World->Tick();
    scene.World->Frame();
    scene.Renderer->EndFrame();
  });
}

void BM_ParticleTick(benchmark::State& state) {
  TParticleScene scene;
  Measure(state, scene, [&] { scene.World->Tick(); });
}

void BM_ParticleFrame(benchmark::State& state) {
  TParticleScene scene;
  Measure(state, scene, [&] {
    scene.World->Frame();
    scene.Renderer->EndFrame();
  });
}

// The buffer part of a frame alone: queue, project and fill, empty the queue.
void BM_ParticleBuild(benchmark::State& state) {
  TParticleScene scene;
  TWorld& world = *scene.World;
  Measure(state, scene, [&] {
    for (int32_t i = 0; i < world.RootCount(); ++i) world.RootItem(i)->Render();
    for (int32_t i = 0; i < world.ManagerCount(); ++i) world.ManagerAt(i)->BuildBuffer();
    for (int32_t i = 0; i < world.ManagerCount(); ++i) world.ManagerAt(i)->ResetDrawList();
    ++scene.Renderer->FramesPresented;
  });
}

BENCHMARK(BM_ParticleTickAndFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
