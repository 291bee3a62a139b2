// CPU time of the in-game HUD per frame on the fake graphics device: the
// built data set's start scene on the GUI application with the game world,
// eight tanks in view, all 32 hints floating and a full message log; a frame
// is one tick of the HUD's update, the health sliders, and the GUI drawn into
// its screen with the carriers' buffers built (the draw calls left out, as the
// fake device records each one as text). The heap allocations of such frames
// are counted once nothing changes any more.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <numbers>

#include "allocation_count.h"
#include "app/app_test_support.h"
#include "engine/app/config.h"
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/gui.h"
#include "engine/gui/slider.h"
#include "engine/render/dx8_renderer.h"
#include "engine/world/mesh_manager.h"
#include "game/app/game_hud.h"
#include "game/game_world.h"
#include "game/levels/game_setup.h"
#include "game/levels/player.h"
#include "game/tank.h"
#include "platform/fake/fake_graphics_device.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";

struct THudScene {
  THudScene() : Before(std::filesystem::current_path()) {
    const std::filesystem::path data = RC_BUILT_DATA;
    if (!std::filesystem::exists(data / "rcssaver.vsd")) return;
    System.Environment["XDG_CONFIG_HOME"] = Config.Path().string();
    System.FoldersWritable = false;
    std::filesystem::current_path(data);
    std::vector<std::string> arguments = {"rcssaver", "--windowed", "1024x768", "--fixed-step"};
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [](TWindowHandle) { return std::make_unique<TFakeGraphicsSystem>(); };
    App = std::make_unique<TGUIVeskApp>(
        kTitle, Starter.get(), Starter->CommandLine,
        [](TDStream* stream, TWorld::TClock clock) {
          return std::make_unique<TGameWorld>(stream, std::span<const TItemClass* const>{},
                                              std::span<const TResourceClass* const>{}, std::move(clock));
        },
        std::move(platform));
    App->Create();
    Game = GameWorldOf(App->World.get());
    if (Starter->Terminated || !App->GUIRoot || !Game || !PrepareGameWorld(*Game)) return;
    App->Config->AddChoiceOption("Hints", "On", {"Off", "On"});

    // The camera 30000 before the game's plane, the tanks spread across the view.
    TRenderer& renderer = *Game->Renderer;
    TCamera camera;
    camera.Y = 3000, camera.Z = -30000;
    camera.FieldOfView = std::numbers::pi_v<float> / 3;
    renderer.SetCamera(camera);
    for (int32_t i = 0; i < kPlayerSlots; ++i) {
      Players[size_t(i)].Name = "Player " + std::to_string(i + 1);
      Players[size_t(i)].Tank = Game->AddTank(0, {float(i - 4) * 3000, 0, 0});
    }
    Game->CurrentTank = Game->Tanks[2];
    Game->Wind = -1.3f;
    Hud = std::make_unique<TGameHud>(*App, *App->GUIRoot, Players);
    Hud->OnLevelStart();
    const std::string names[] = {"Player 1", "Player 2"};
    for (int32_t i = 0; i < 300; ++i) Hud->AddGameMessage("%% destroyed the tank of %%", names);
    for (int32_t i = 0; i < TGameHud::kHints; ++i) Hud->ShowHint(std::to_string(100 * i), {float(i - 16) * 500, 2000, 0});
  }
  ~THudScene() {
    Hud.reset();
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before);
  }

  bool Ready() const { return Hud && Hud->HintCount() == TGameHud::kHints; }

  // One tick of the HUD and one frame of its drawing, without the device's calls.
  void Frame() {
    Hud->Tick();
    Hud->Frame();
    App->GUIRoot->Render();
    for (int32_t m = 0; m < Game->ManagerCount(); ++m) Game->ManagerAt(m)->BuildBuffer();
    for (int32_t m = 0; m < Game->ManagerCount(); ++m) Game->ManagerAt(m)->ResetDrawList();
  }

  std::filesystem::path Before;
  TTempFolder Config;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TGUIVeskApp> App;
  TGameWorld* Game = nullptr;
  std::array<TPlayer, kPlayerSlots> Players;
  std::unique_ptr<TGameHud> Hud;
};

void BM_HudFrame(benchmark::State& state) {
  THudScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no built data set with the HUD (build the data target)");
    return;
  }
  for (int i = 0; i < 3; ++i) scene.Frame();  // carriers and buffers settle
  for (auto _ : state) scene.Frame();
  constexpr int32_t kCounted = 100;
  Allocations = 0;
  Counting = true;
  for (int32_t i = 0; i < kCounted; ++i) scene.Frame();
  Counting = false;
  int32_t sliders = 0;
  for (int32_t i = 0; i < TGameHud::kHealthSliders; ++i)
    sliders += (scene.Hud->HealthSlider(i)->Flags & item_flag::Visible) != 0;
  state.counters["sliders"] = sliders;
  state.counters["hints"] = scene.Hud->HintCount();
  state.counters["allocs/frame"] = double(Allocations.load()) / kCounted;
}

BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
