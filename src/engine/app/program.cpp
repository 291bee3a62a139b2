// The program entry and its frame loop.
#include "engine/app/program.h"

#include <filesystem>
#include <iostream>

#include "engine/app/app.h"
#include "engine/app/installation_folder.h"
#include "engine/app/screen_saver_starter.h"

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

  // The screenshot is named from where the program was started.
  if (!commandLine.Screenshot.empty())
    commandLine.Screenshot = std::filesystem::absolute(commandLine.Screenshot).string();
  // The data files are opened relative to the installation folder.
  const std::string folder = FindInstallationFolder(commandLine.DataFolder, system);
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (error)
    std::cerr << kProgramAppName << ": cannot use the installation folder " << folder << " ("
              << error.message() << ")\n";

  TScreenSaverStarter starter(system, kProgramTitle, AppWindowProc, commandLine);
  starter.AppName = kProgramAppName;
  starter.InInstallationFolder = !error;
  std::unique_ptr<TApp> app = makeApp(kProgramTitle, starter);
  app->Create();
  const bool setUpFailed =
      starter.Terminated && starter.Mode != TSaverMode::Configure && !starter.SecondInstance;

  // Decided once: only a preview is paced. A frame in progress always completes.
  const uint32_t pause = starter.Mode == TSaverMode::Preview ? kPreviewFramePause : 0;
  int32_t frames = 0;
  while (!starter.Terminated) {
    app->Step();
    if (commandLine.Frames > 0 && ++frames >= commandLine.Frames) starter.Terminated = true;
    if (pause > 0) system.Sleep(pause);
  }
  app.reset();
  return setUpFailed ? 1 : 0;
}
