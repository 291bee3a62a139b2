// The engine's own work in a frame, outside any graphics driver: the
// program's application showing a level on the fake window system and the
// fake graphics device, which only records the calls (cleared every frame).
// It runs on the built data set when there is one, else on a generated level.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/data_set_fixture.h"
#include "saver/command_line.h"
#include "saver/screen_saver_starter.h"
#include "game/app/rc_app.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";

struct TRunningSaver {
  TRunningSaver() : Before(std::filesystem::current_path()) {
    std::filesystem::path data = RC_BUILT_DATA;
    std::string level;  // the first level of the data set
    if (!std::filesystem::exists(data / "rcssaver.vsd") || !std::filesystem::exists(data / "levels")) {
      data = Generated.Path();
      TDataSetWriter writer(data);
      writer.WriteEngineFiles();
      writer.WriteLevel(1, "Cove", 11, 8);
      level = "Cove";
    }
    System.Environment["XDG_CONFIG_HOME"] = Generated.File("config");
    System.FoldersWritable = false;
    std::filesystem::current_path(data);
    std::vector<std::string> arguments = {"rcssaver", "--windowed", "1024x768", "--fixed-step", "--seed", "7"};
    if (!level.empty()) arguments.insert(arguments.end(), {"--level", level});
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [this](TWindowHandle) {
      auto graphics = std::make_unique<TFakeGraphicsSystem>();
      Graphics = graphics.get();
      return graphics;
    };
    App = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine, platform);
    App->Create();
  }
  ~TRunningSaver() {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before);
  }

  void Frame() {
    App->Step();
    Graphics->Script.Calls.clear();
  }

  std::filesystem::path Before;
  TTempFolder Generated;
  TFakeWindowSystem System;
  TFakeGraphicsSystem* Graphics = nullptr;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TRCApp> App;
};

// One frame of the running saver: message, world frame with its ticks, camera,
// present and commands.
void BM_SaverFrame(benchmark::State& state) {
  TRunningSaver saver;
  if (saver.Starter->Terminated) {
    state.SkipWithError("the saver did not start");
    return;
  }
  for (int i = 0; i < 100; ++i) saver.Frame();  // the terrain is lit, the tanks settle
  for (auto _ : state) saver.Frame();
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SaverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
