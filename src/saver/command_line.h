// The program's command line: the screen-saver forms ("/s", "/p <window>",
// "/c"), the XScreenSaver forms ("-root", "-window", "-window-id <id>" and the
// XSCREENSAVER_WINDOW variable) and the developer options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/run_options.h"
#include "game/app/game_options.h"

// The whole command line: the options of the run and of the game, and what
// only the program itself reads.
struct TCommandLine : TRunOptions, TGameOptions {
  std::string ProgramFile;  // the first element, as given
  char ModeLetter = 0;      // upper-cased letter of the screen-saver argument, or 0
  uint64_t ParentWindow = 0;  // native id of the preview or embedding window
  int32_t WindowWidth = 0;    // --windowed WxH; 0 for the default size
  int32_t WindowHeight = 0;
  std::string DataFolder;  // --data DIR
  std::string Stats;       // --stats FILE.json: the run statistics written at the end
  bool Help = false;
  std::string Error;  // non-empty when the command line cannot be used
};

// Reads the arguments (the first is the program file). xscreensaverWindow is the
// XSCREENSAVER_WINDOW variable: when set, full-screen mode draws into that window.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                             const std::string& xscreensaverWindow);

// The --help text.
std::string CommandLineHelp(const std::string& programName);
