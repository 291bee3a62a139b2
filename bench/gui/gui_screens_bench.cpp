// CPU time per frame of the data set's GUI screens on the recording fake
// graphics device: the start scene of the built data set with only its GUI
// shown, one screen open (the main menu or an options page) and the mouse over
// one of its buttons; each frame updates the mouse, draws the GUI into its
// screen, builds the carriers' buffers and makes the draw calls (the fake
// device records each call as text, a cost of its own: the "Build" runs leave
// the draw calls out). The heap allocations of the GUI's own part of a frame
// are counted once nothing changes any more.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "allocation_count.h"
#include "bench_window.h"
#include "basics/command_queue.h"
#include "basics/file_stream.h"
#include "engine/gui/gui.h"
#include "engine/render/dx8_renderer.h"
#include "engine/world/material_list.h"
#include "engine/world/mesh_manager.h"
#include "engine/world/scene_file.h"
#include "engine/world/world.h"
#include "game/game_world.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

namespace {

constexpr int32_t kWidth = 1024, kHeight = 768;
const char* const kScreens[] = {"MainMenu", "Options", "VideoOptions", "PlayerOptions", "AudioOptions"};

// The start scene of the built data set, every root item but the GUI hidden.
struct TScreens {
  explicit TScreens(const std::string& screen) : Before(std::filesystem::current_path()) {
    const std::filesystem::path data = RC_BUILT_DATA;
    if (!std::filesystem::exists(data / "rcssaver.vsd")) return;
    std::filesystem::current_path(data);
    Database = std::make_unique<TFileDStream>("rcssaver.rdb", kOpenRead, kDefaultAccess);
    World = std::make_unique<TGameWorld>(Database.get(), std::span<const TItemClass* const>{},
                                         std::span<const TResourceClass* const>{}, [] { return 1000u; });
    auto system = std::make_unique<TFakeGraphicsSystem>();
    System = system.get();
    Renderer = std::make_unique<TDX8Renderer>(World->Resources.get(), nullptr, std::move(system), Clock);
    Renderer->StartDevice(&Window, kWidth, kHeight, 32, false, 16, true, 0);
    Renderer->Active = true;
    World->Renderer = Renderer.get();
    World->Initialize();
    LoadMaterialsFile(*World, "rcssaver.vml");
    if (LoadSceneFile(*World, "rcssaver.vsd") != kStatusOk) return;
    GUI = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
    if (!GUI) return;
    for (int32_t i = 0; i < World->RootCount(); ++i)
      if (TItem* item = World->RootItem(i); item && item != GUI) item->Hide();
    GUI->SetInput(nullptr, &Events);
    TItem* shown = GUI->FindChild(screen, true);
    if (!shown) {
      GUI = nullptr;
      return;
    }
    shown->Show();
  }
  ~TScreens() {
    World.reset();
    std::filesystem::current_path(Before);
  }

  void Frame() {
    // Over the window's middle, where every screen has a button or a row.
    GUI->UpdateMouse(kWidth / 2.0f, kHeight / 2.0f);
    World->Frame();
    Renderer->EndFrame();
  }

  std::filesystem::path Before;
  TFakeWindowSystem Clock;
  TBenchWindow Window{kWidth, kHeight};
  std::unique_ptr<TFileDStream> Database;
  TFakeGraphicsSystem* System = nullptr;
  std::unique_ptr<TGameWorld> World;
  std::unique_ptr<TDX8Renderer> Renderer;
  TCommandQueue Events;
  TGUI* GUI = nullptr;
};

// The GUI's own part of a frame: mouse, screen and buffer build, without the draw calls.
void Build(TScreens& Screens) {
  Screens.GUI->UpdateMouse(kWidth / 2.0f, kHeight / 2.0f);
  Screens.GUI->Render();
  for (int32_t m = 0; m < Screens.World->ManagerCount(); ++m) Screens.World->ManagerAt(m)->BuildBuffer();
  for (int32_t m = 0; m < Screens.World->ManagerCount(); ++m) Screens.World->ManagerAt(m)->ResetDrawList();
  ++Screens.Renderer->FramesPresented;
}

void BM_GUIScreenFrame(benchmark::State& state) {
  const char* screen = kScreens[state.range(0)];
  TScreens screens(screen);
  if (!screens.GUI) {
    state.SkipWithError("no built data set with that screen (build the data target)");
    return;
  }
  for (int i = 0; i < 3; ++i) screens.Frame();  // carriers and buffers settle
  size_t calls = 0;
  for (auto _ : state) {
    screens.Frame();
    state.PauseTiming();
    calls = screens.System->Script.Calls.size();
    screens.System->Script.Calls.clear();
    state.ResumeTiming();
  }
  constexpr int32_t kCounted = 100;
  Allocations = 0;
  Counting = true;
  for (int32_t i = 0; i < kCounted; ++i) Build(screens);
  Counting = false;
  state.SetLabel(screen);
  state.counters["device_calls/frame"] = double(calls);
  state.counters["allocs/frame"] = double(Allocations.load()) / kCounted;
}

void BM_GUIScreenBuild(benchmark::State& state) {
  const char* screen = kScreens[state.range(0)];
  TScreens screens(screen);
  if (!screens.GUI) {
    state.SkipWithError("no built data set with that screen (build the data target)");
    return;
  }
  for (int i = 0; i < 3; ++i) screens.Frame();
  for (auto _ : state) Build(screens);
  state.SetLabel(screen);
}

BENCHMARK(BM_GUIScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GUIScreenBuild)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
