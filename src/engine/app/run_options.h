// How a run of an application was asked to behave: its window's mode and the
// developer options, read once by the program's command line.
#pragma once

#include <cstdint>
#include <string>

enum class TSaverMode {
  FullScreen,  // top-most pop-up over the desktop
  Preview,     // child of a given window, paced at 30 ms a frame
  Embedded,    // draws into a given window (XScreenSaver); input as in preview
  Window,      // an ordinary window that mouse and focus do not end
  Configure,   // the info box, then the end
};

struct TRunOptions {
  TSaverMode Mode = TSaverMode::FullScreen;
  int32_t Frames = 0;      // stop after N frames; 0 runs until a stop rule
  std::string Screenshot;  // the last frame of a Frames run is written there (PNG)
  bool FixedStep = false;  // the clock advances one tick length a frame
  bool HasSeed = false;    // the random draws start from Seed
  uint32_t Seed = 0;
  std::string Scene;   // a scene file shown with the orbit camera instead of the application's own
  std::string Screen;  // the GUI screen opened at start
  int32_t MaxFps = -1;   // the frame-rate limit (0 none); -1 when not given
  bool ShowFps = false;  // the frame-rate label shown from the start

  // Preview and lent windows: input does not end the run.
  bool InPreview() const { return Mode == TSaverMode::Preview || Mode == TSaverMode::Embedded; }
};

// A frame-rate limit (the MaxFPS setting, --max-fps): a whole number from 0 (no
// limit) to kMaxFrameRate; -1 for any other text.
inline constexpr int32_t kMaxFrameRate = 1000;
int32_t ParseFrameRate(const std::string& text);
