// The program entry and its frame loop.
#include "saver/program.h"

#include <filesystem>
#include <iostream>

#include "basics/run_counters.h"
#include "engine/app/app.h"
#include "saver/frame_pacer.h"
#include "saver/installation_folder.h"
#include "saver/run_stats.h"
#include "saver/screen_saver_starter.h"

namespace {

constexpr uint32_t kPreviewFramePause = 30;  // milliseconds

}  // namespace

int RunProgram(TWindowSystem& system, const std::vector<std::string>& arguments,
               const TAppFactory& makeApp) {
  TCommandLine commandLine = ReadCommandLine(arguments, system.GetEnvironment("XSCREENSAVER_WINDOW"));
  if (!commandLine.Error.empty()) {
    std::cerr << kProgramAppName << ": " << commandLine.Error << "\nTry '"
              << kProgramAppName << " --help'.\n";
    return 2;
  }
  if (commandLine.Help) {
    std::cout << CommandLineHelp(kProgramAppName);
    return 0;
  }

  // The output files are named from where the program was started.
  if (!commandLine.Screenshot.empty())
    commandLine.Screenshot = std::filesystem::absolute(commandLine.Screenshot).string();
  if (!commandLine.Stats.empty()) commandLine.Stats = std::filesystem::absolute(commandLine.Stats).string();
  // The data files are opened relative to the installation folder.
  const std::string folder = FindInstallationFolder(commandLine.DataFolder, system);
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (error)
    std::cerr << kProgramAppName << ": cannot use the installation folder " << folder << " ("
              << error.message() << ")\n";

  RunCounters = TRunCounters{};
  TScreenSaverStarter starter(system, kProgramTitle, AppWindowProc, commandLine);
  starter.AppName = kProgramAppName;
  starter.InInstallationFolder = !error;
  std::unique_ptr<TApp> app = makeApp(kProgramTitle, starter, commandLine);
  app->Create();
  const bool setUpFailed =
      starter.Terminated && starter.Mode != TSaverMode::Configure && !starter.SecondInstance;

  // Decided once: a preview pauses between frames, the other modes keep to the
  // frame-rate limit, and no faster than the world ticks. A frame in progress always completes.
  const bool preview = starter.Mode == TSaverMode::Preview;
  TFramePacer pacer(system, preview ? 0 : app->FrameRateLimit(), app->ShortestFramePeriod());
  TRunStats stats(system);
  int32_t frames = 0;
  while (!starter.Terminated) {
    app->Step();
    if (commandLine.Frames > 0 && ++frames >= commandLine.Frames) starter.Terminated = true;
    if (preview)
      system.Sleep(kPreviewFramePause);
    else
      pacer.EndFrame();
    stats.EndFrame();
  }
  bool outputFailed = app->OutputFailed;
  if (!commandLine.Stats.empty() && !stats.Write(commandLine.Stats)) {
    std::cerr << kProgramAppName << ": the run statistics " << commandLine.Stats << " cannot be written\n";
    outputFailed = true;
  }
  app.reset();
  return setUpFailed || outputFailed ? 1 : 0;
}
