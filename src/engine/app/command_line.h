// The program's command line: the screen-saver forms ("/s", "/p <window>",
// "/c"), the XScreenSaver forms ("-root", "-window", "-window-id <id>" and the
// XSCREENSAVER_WINDOW variable) and the developer options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSaverMode {
  FullScreen,  // top-most pop-up over the desktop
  Preview,     // child of a given window, paced at 30 ms a frame
  Embedded,    // draws into a given window (XScreenSaver); input as in preview
  Window,      // an ordinary window that mouse and focus do not end
  Configure,   // the info box, then the end
};

struct TCommandLine {
  std::string ProgramFile;  // the first element, as given
  char ModeLetter = 0;      // upper-cased letter of the screen-saver argument, or 0
  TSaverMode Mode = TSaverMode::FullScreen;
  uint64_t ParentWindow = 0;  // native id of the preview or embedding window
  int32_t WindowWidth = 0;    // --windowed WxH; 0 for the default size
  int32_t WindowHeight = 0;
  int32_t Frames = 0;  // --frames N; 0 runs until a stop rule
  std::string DataFolder;  // --data DIR
  std::string Screenshot;  // --screenshot FILE.png: the last frame of a --frames run
  bool FixedStep = false;  // --fixed-step: the clock advances one tick length a frame
  bool HasSeed = false;    // --seed N: the random draws start from N
  uint32_t Seed = 0;
  std::string Level;  // --level ID: the level (identifier or number) to show first
  std::string Scene;  // --scene FILE.vsd: a scene shown with the orbit camera instead of a level
  std::string Screen;  // --screen NAME: the GUI screen opened at start
  int32_t MaxFps = -1;  // --max-fps N: the frame-rate limit (0 none); -1 when not given
  std::string Stats;    // --stats FILE.json: the run statistics written at the end
  bool ShowFps = false;  // -fps (XScreenSaver's switch): the frame-rate label shown from the start
  bool Play = false;        // --play: a person plays, from the main menu, in an ordinary window
  bool FullScreen = false;  // --fullscreen: with --play, the window fills the screen
  bool Help = false;
  std::string Error;  // non-empty when the command line cannot be used
};

// Reads the arguments (the first is the program file). xscreensaverWindow is the
// XSCREENSAVER_WINDOW variable: when set, full-screen mode draws into that window.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                             const std::string& xscreensaverWindow);

// A frame-rate limit (--max-fps, the MaxFPS setting): a whole number from 0 (no
// limit) to kMaxFrameRate; -1 for any other text.
inline constexpr int32_t kMaxFrameRate = 1000;
int32_t ParseFrameRate(const std::string& text);

// The --help text.
std::string CommandLineHelp(const std::string& programName);
