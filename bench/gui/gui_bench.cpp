// CPU time per frame of a HUD-like GUI on the recording fake graphics device:
// 60 labels and 8 sliders, with the mouse update, the GUI's drawing into its
// screen, the carrier items' buffer build and the draw calls. In the
// "changing" runs half of the labels get a new text every frame (scores,
// counters); in the "unchanged" runs nothing changes. The heap allocations
// of the GUI's own work (mouse, texts, screen, buffer build; not the fake
// device's record of calls) are counted per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "allocation_count.h"
#include "bench_window.h"
#include "engine/items/engine_item_classes.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/render/dx8_renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/mesh_manager.h"
#include "engine/world/world.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"

namespace {

constexpr int32_t kLabels = 60, kSliders = 8;

// A font of 96 glyphs, 9 x 18 pixels on a 256-pixel sheet, for the codes 32 .. 127.
std::pair<int32_t, int32_t> AddFont(TResourceManager& Resources) {
  TUVArray glyphs;
  TCharMap map(256, 0);
  for (int32_t code = 32; code < 128; ++code) {
    const int32_t i = code - 32;
    map[size_t(code)] = i;
    glyphs.push_back({float(i % 28) * 9 / 256.0f, float(i / 28) * 18 / 256.0f, 9 / 256.0f, 18 / 256.0f});
  }
  auto font = std::make_shared<TFontResource>(&Resources, 0, int32_t(glyphs.size() * 16), -1);
  font->SetSize(int32_t(glyphs.size() * 16));
  std::memcpy(font->Data(), glyphs.data(), glyphs.size() * 16);
  font->Count = int32_t(glyphs.size());
  font->SetLoadState(kResourceLoaded);
  auto chars = std::make_shared<TCharMapResource>(&Resources, 0, int32_t(map.size() * 4), -1);
  chars->SetSize(int32_t(map.size() * 4));
  std::memcpy(chars->Data(), map.data(), map.size() * 4);
  chars->Count = int32_t(map.size());
  chars->SetLoadState(kResourceLoaded);
  return {Resources.AddResource("Font", font), Resources.AddResource("FontMap", chars)};
}

struct THud {
  THud() {
    auto system = std::make_unique<TFakeGraphicsSystem>();
    System = system.get();
    World = std::make_unique<TWorld>(nullptr, EngineItemClasses(),
                                     std::span<const TResourceClass* const>{}, [] { return 1000u; });
    Renderer = std::make_unique<TDX8Renderer>(World->Resources.get(), nullptr, std::move(system), Clock);
    Renderer->StartDevice(&Window, 1024, 768, 32, false, 16, true, 0);
    Renderer->Active = true;
    World->Renderer = Renderer.get();
    World->Initialize();
    const auto [font, map] = AddFont(*World->Resources);
    auto gui = NewItem<TGUI>("GUI", World.get());
    gui->SetInput(nullptr, &Events);
    for (int32_t i = 0; i < kLabels; ++i) {
      auto label = NewItem<TLabel>("Label", World.get());
      TProperties list;
      label->GetProperties(list);
      FindProperty(list, "UVMap")->Value = font;
      FindProperty(list, "Characters mapping")->Value = map;
      FindProperty(list, "X scale")->Value = std::bit_cast<int32_t>(256.0f);
      FindProperty(list, "Y scale")->Value = std::bit_cast<int32_t>(256.0f);
      FindProperty(list, "Left")->Value = std::bit_cast<int32_t>(float(20 + (i % 4) * 250));
      FindProperty(list, "Top")->Value = std::bit_cast<int32_t>(float(20 + (i / 4) * 24));
      FindProperty(list, "Colored")->Value = i % 3 == 0;
      SetPropertyString(*FindProperty(list, "Text"), i % 3 == 0 ? "Wind ^<CFFFFD000>12^<C> km/h" : "Player 1: 0000");
      label->SetProperties(list);
      Labels.push_back(static_cast<TLabel*>(gui->AddChild(std::move(label))));
    }
    for (int32_t i = 0; i < kSliders; ++i) {
      auto slider = NewItem<TSlider>("Slider", World.get());
      slider->SetLeftTop(20, float(420 + i * 30));
      slider->SetSize(300, 16);
      slider->SetValue(10 * i);
      gui->AddChild(std::move(slider));
    }
    GUI = static_cast<TGUI*>(World->AddItem(std::move(gui)));
  }
  ~THud() { World.reset(); }

  // New texts for every other label, of a steady length.
  void ChangeTexts() {
    ++Counter;
    char text[48];
    for (int32_t i = 0; i < kLabels; i += 2) {
      if (Labels[size_t(i)]->Colored)
        std::snprintf(text, sizeof text, "Wind ^<CFFFFD000>%02d^<C> km/h", (Counter + i) % 100);
      else
        std::snprintf(text, sizeof text, "Player %d: %04d", i % 8 + 1, (Counter * 7 + i) % 10000);
      Labels[size_t(i)]->SetText(text);
    }
  }

  // The GUI's own part of a frame: mouse, texts, screen and buffer build.
  void Build(bool changing) {
    GUI->UpdateMouse(float(500 + Counter % 3), 300);
    if (changing) ChangeTexts();
    GUI->Render();
    for (int32_t i = 0; i < World->ManagerCount(); ++i) World->ManagerAt(i)->BuildBuffer();
  }

  // The whole frame: the GUI's part, the draw calls, the present.
  void Frame(bool changing) {
    GUI->UpdateMouse(float(500 + Counter % 3), 300);
    if (changing) ChangeTexts();
    World->Frame();
    Renderer->EndFrame();
  }

  TFakeWindowSystem Clock;
  TBenchWindow Window{1024, 768};
  TFakeGraphicsSystem* System = nullptr;
  std::unique_ptr<TWorld> World;
  std::unique_ptr<TDX8Renderer> Renderer;
  TCommandQueue Events;
  TGUI* GUI = nullptr;
  std::vector<TLabel*> Labels;
  int32_t Counter = 0;
};

// Allocations of the GUI's own work per frame, over a fixed number of frames.
double CountAllocations(THud& Hud, bool Changing) {
  constexpr int32_t kCounted = 200;
  Allocations = 0;
  for (int32_t i = 0; i < kCounted; ++i) {
    Counting = true;
    Hud.Build(Changing);
    Counting = false;
    for (int32_t m = 0; m < Hud.World->ManagerCount(); ++m) Hud.World->ManagerAt(m)->ResetDrawList();
    ++Hud.Renderer->FramesPresented;
  }
  return double(Allocations.load()) / kCounted;
}

void BM_GUIFrame(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  Allocations = 0;
  Counting = true;
  THud hud;
  hud.Frame(changing);  // the first frame makes the carriers: counted, to show the count works
  Counting = false;
  const double firstFrame = double(Allocations.load());
  for (int i = 0; i < 2; ++i) hud.Frame(changing);  // buffers and text capacities settle
  hud.System->Script.Calls.clear();
  size_t calls = 0;
  for (auto _ : state) {
    hud.Frame(changing);
    state.PauseTiming();
    calls = hud.System->Script.Calls.size();
    hud.System->Script.Calls.clear();
    state.ResumeTiming();
  }
  state.SetLabel(changing ? "changing" : "unchanged");
  state.counters["device_calls/frame"] = double(calls);

  state.counters["allocs/frame"] = CountAllocations(hud, changing);
  state.counters["allocs_set_up"] = firstFrame;
  state.counters["carriers"] = double(hud.GUI->Screen->PoolSize(plane_kind::Text) +
                                      hud.GUI->Screen->PoolSize(plane_kind::ColoredText) +
                                      hud.GUI->Screen->PoolSize(plane_kind::Quad));
}

// The GUI's own part alone: mouse, texts, screen and buffer build, without the draw calls.
void BM_GUIBuild(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  THud hud;
  for (int i = 0; i < 3; ++i) hud.Frame(changing);
  for (auto _ : state) {
    hud.Build(changing);
    for (int32_t m = 0; m < hud.World->ManagerCount(); ++m) hud.World->ManagerAt(m)->ResetDrawList();
    ++hud.Renderer->FramesPresented;
  }
  state.SetLabel(changing ? "changing" : "unchanged");
  state.counters["allocs/frame"] = CountAllocations(hud, changing);
}

BENCHMARK(BM_GUIFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GUIBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
