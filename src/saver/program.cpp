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

// Whether an output file is named (with its full path) in a folder that is not there.
bool OutputFolderMissing(const std::string& file) {
  std::error_code error;
  return !file.empty() && !std::filesystem::is_directory(std::filesystem::path(file).parent_path(), error);
}

}  // namespace

int RunProgram(TWindowSystem& system, const std::vector<std::string>& arguments,
               const TAppFactory& makeApp) {
  return RunProgram(system, ReadCommandLine(arguments, system.GetEnvironment("XSCREENSAVER_WINDOW")), makeApp);
}

int RunProgram(TWindowSystem& system, TCommandLine commandLine, const TAppFactory& makeApp) {
  if (!commandLine.Error.empty()) {
    std::cerr << kProgramAppName << ": " << commandLine.Error << "\nTry '"
              << kProgramAppName << " --help'.\n";
    return 2;
  }
  if (commandLine.Help) {
    std::cout << CommandLineHelp(kProgramAppName);
    return 0;
  }

  // The output files are named from where the program was started, and their folders
  // are there before the first frame rather than found missing after the last.
  if (!commandLine.Screenshot.empty())
    commandLine.Screenshot = std::filesystem::absolute(commandLine.Screenshot).string();
  if (!commandLine.Stats.empty()) commandLine.Stats = std::filesystem::absolute(commandLine.Stats).string();
  for (const auto& [what, file] : {std::pair{"the screenshot", commandLine.Screenshot},
                                   {"the run statistics", commandLine.Stats}}) {
    if (!OutputFolderMissing(file)) continue;
    std::cerr << kProgramAppName << ": " << what << " " << file << " cannot be written: there is no folder "
              << std::filesystem::path(file).parent_path().string() << '\n';
    return 1;
  }
  // The data files are opened relative to the installation folder.
  std::error_code error;
  const std::string folder =
      std::filesystem::absolute(FindInstallationFolder(commandLine.DataFolder, system), error).string();
  std::filesystem::current_path(folder, error);
  if (error)
    std::cerr << kProgramAppName << ": cannot use the installation folder " << folder << " ("
              << error.message() << ")\n";

  RunCounters = TRunCounters{};
  TScreenSaverStarter starter(system, kProgramTitle, AppWindowProc, commandLine);
  starter.AppName = kProgramAppName;
  starter.InInstallationFolder = !error;
  starter.InstallationFolder = folder;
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
