// Reading the command line into a mode and the developer options.
#include "saver/command_line.h"

#include <cctype>
#include <charconv>
#include <string>

namespace {

// A window id in decimal or with a "0x" prefix in hexadecimal; 0 when it is neither.
uint64_t ParseWindowId(const std::string& text) {
  // The hexadecimal form needs at least one digit after the prefix: "0x1A" gives 26 and "255"
  // gives 255, while "0x" alone stays base 10, stops at the x and so gives 0. A parsed 0 is
  // returned the same as bad text, so callers that test for 0 reject the id 0 as well.
  int base = 10;
  size_t start = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  uint64_t value = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, value, base);
  // The whole text must be digits of the base: "12ab", an empty text, a sign or a value beyond 64
  // bits all give 0.
  return error == std::errc() && end == last && first != last ? value : 0;
}

// A whole number in 1 .. limit, or 0.
int32_t ParseCount(const std::string& text, int32_t limit) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
  // from_chars takes no "+" and no spaces but does take leading zeros, so "007" gives 7, "-3"
  // gives 0 by the range test and "20000" with a limit of 16384 gives 0.
  return whole && value >= 1 && value <= limit ? value : 0;
}

// Whether an argument is an option ("-x", "--x") or a screen-saver mode ("/s") rather
// than the value of the option before it; "-5x-5" is a value.
bool IsOptionOrMode(const std::string& text) {
  if (text.starts_with("/")) return true;
  // A lone "-" counts as a value and any text starting with "/" counts as a mode, so --windowed
  // never takes such text as its size.
  return text.starts_with("-") && text.size() > 1 && !std::isdigit(static_cast<unsigned char>(text[1]));
}

// A whole number in 0 .. 2^32 - 1.
bool ParseSeed(const std::string& text, uint32_t& seed) {
  // Parsing straight into the unsigned 32-bit seed makes "4294967296" fail as out of range and
  // "-1" fail as not a number.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The largest side of a --windowed size.
constexpr int32_t kMaxWindowSide = 16384;

// "WxH" with both sides in 1 .. kMaxWindowSide.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  // The first x or X splits the sides: "800x600" gives 800 and 600, while "800x600x2" fails
  // because the height text "600x2" is not whole. Both sides are written even when the call fails.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  width = ParseCount(text.substr(0, x), kMaxWindowSide);
  height = ParseCount(text.substr(x + 1), kMaxWindowSide);
  return width > 0 && height > 0;
}

}  // namespace

// One pass reads the options, each one that takes a value consuming the next argument, and returns
// at the first error; the cross-checks and the choice of mode come after. Arguments that are
// neither "--" options nor known one-dash forms are kept as screen-saver arguments, of which only
// the first two are read.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                             const std::string& xscreensaverWindow) {
  TCommandLine line;
  if (!arguments.empty()) line.ProgramFile = arguments[0];
  std::vector<std::string> saverArguments;
  bool plainWindow = false;
  uint64_t windowId = 0;

  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    // Read for every argument though only value options use it; a value option at the end gets the
    // empty text, which each one reports as missing, and its ++i then ends the loop.
    const std::string value = hasValue ? arguments[i + 1] : std::string();
    if (argument == "--help") {
      line.Help = true;
    } else if (argument == "--windowed" || argument == "-window" || argument == "--window") {
      plainWindow = true;
      // The size is optional: what follows is the size unless it is the next option.
      if (argument == "--windowed" && hasValue && !IsOptionOrMode(value)) {
        if (!ParseSize(value, line.WindowWidth, line.WindowHeight))
          line.Error = "--windowed takes a size WIDTHxHEIGHT with each side from 1 to " +
                       std::to_string(kMaxWindowSide);
        ++i;
      }
    } else if (argument == "--frames") {
      line.Frames = hasValue ? ParseCount(value, INT32_MAX) : 0;
      if (line.Frames == 0) line.Error = "--frames needs a whole number of frames above 0";
      ++i;
    } else if (argument == "--data") {
      // Value options other than --windowed take the next argument whatever it is, so "--data
      // --fps" sets the folder to "--fps".
      line.DataFolder = value;
      if (value.empty()) line.Error = "--data needs a folder";
      ++i;
    } else if (argument == "--screenshot") {
      line.Screenshot = value;
      if (value.empty()) line.Error = "--screenshot needs a file name";
      ++i;
    } else if (argument == "--fixed-step") {
      line.FixedStep = true;
    } else if (argument == "--seed") {
      line.HasSeed = ParseSeed(value, line.Seed);
      if (!line.HasSeed) line.Error = "--seed needs a whole number from 0 to 4294967295";
      ++i;
    } else if (argument == "--max-fps") {
      // A negative result marks text that is not a usable rate.
      line.MaxFps = ParseFrameRate(value);
      if (line.MaxFps < 0) line.Error = "--max-fps needs a frame rate from 0 (no limit) to 1000";
      ++i;
    } else if (argument == "--stats") {
      line.Stats = value;
      if (value.empty()) line.Error = "--stats needs a file name";
      ++i;
    } else if (argument == "--level") {
      line.Level = value;
      if (value.empty()) line.Error = "--level needs a level identifier or number";
      ++i;
    } else if (argument == "--scene") {
      line.Scene = value;
      if (value.empty()) line.Error = "--scene needs a scene file";
      ++i;
    } else if (argument == "--screen") {
      line.Screen = value;
      if (value.empty()) line.Error = "--screen needs the name of a GUI screen";
      ++i;
    } else if (argument == "-window-id" || argument == "--window-id") {
      // A later -window-id replaces an earlier one.
      windowId = ParseWindowId(value);
      if (windowId == 0) line.Error = "-window-id needs a window id (decimal or 0x hexadecimal)";
      ++i;
    } else if (argument == "--play") {
      // --play also forces the window mode below, unless the mode letter is C.
      line.Play = plainWindow = true;
    } else if (argument == "--fullscreen") {
      line.FullScreen = true;
    } else if (argument == "-fps" || argument == "--fps") {
      line.ShowFps = true;
    } else if (argument == "-root" || argument == "--root") {
      // Full screen, or XScreenSaver's window when it lends one (below).
    } else if (argument.starts_with("--")) {
      // Only unknown two-dash options are errors; unknown one-dash ones such as "-x" fall to the
      // screen-saver arguments.
      line.Error = "unknown option " + argument;
    } else {
      saverArguments.push_back(argument);
    }
    // Stopping here reports only the first error and leaves the later arguments unread.
    if (!line.Error.empty()) return line;
  }

  // The last frame is known only when the run has a length.
  if (!line.Screenshot.empty() && line.Frames == 0)
    line.Error = "--screenshot needs --frames N (it writes the last frame of the run)";
  // When both checks fail, this message replaces the screenshot one.
  if (line.FullScreen && !line.Play) line.Error = "--fullscreen goes with --play (a saver is full screen already)";
  if (!line.Error.empty()) return line;

  // Only the letter after the first character of the first argument counts: "/s",
  // "-S" and "/s:1" give S, "/c:1234" gives C.
  if (!saverArguments.empty() && saverArguments[0].size() > 1)
    line.ModeLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(saverArguments[0][1])));
  // The preview window comes from the separate second argument only, so "/p 1234" gives 1234 while
  // "/p:1234" leaves ParentWindow at 0.
  if (line.ModeLetter == 'P' && saverArguments.size() > 1)
    line.ParentWindow = ParseWindowId(saverArguments[1]);

  // The first match wins: configure, then an ordinary window, then -window-id, then a /p window,
  // then the XScreenSaver variable; with none, Mode keeps its default from TCommandLine. For
  // example "/p 99 --windowed" gives Window with no parent, and "-window-id 0x40 /p 5" gives
  // Embedded in 0x40.
  if (line.ModeLetter == 'C') {
    line.Mode = TSaverMode::Configure;
  } else if (plainWindow) {
    line.Mode = TSaverMode::Window;
    // Cleared so that a /p window read above does not carry into the window mode.
    line.ParentWindow = 0;
  } else if (windowId != 0) {
    line.Mode = TSaverMode::Embedded;
    line.ParentWindow = windowId;
  } else if (line.ParentWindow != 0) {
    line.Mode = TSaverMode::Preview;
  } else if (uint64_t lent = ParseWindowId(xscreensaverWindow); lent != 0) {
    line.Mode = TSaverMode::Embedded;
    line.ParentWindow = lent;
  }
  return line;
}

std::string CommandLineHelp(const std::string& programName) {
  // Adjacent string literals join into one at compile time; the option names listed here are
  // matched by hand against those read in ReadCommandLine.
  return "Usage: " + programName + " [mode] [options]\n"
         "\n"
         "Screen-saver modes:\n"
         "  /s, -s            full screen (also with no mode); ends on mouse activity,\n"
         "                    on losing the focus, or on a key other than the view keys\n"
         "  /p <window>       preview inside the given native window\n"
         "  /c                show the settings notice and end\n"
         "XScreenSaver modes (with one dash or two, as XScreenSaver writes them):\n"
         "  -root             full screen, or the window XScreenSaver lends through\n"
         "                    the XSCREENSAVER_WINDOW variable\n"
         "  -window-id <id>   draw into the given X window (decimal or 0x hexadecimal)\n"
         "  -window           an ordinary window\n"
         "  -fps              show the frame rate (F2 shows or hides it in a window)\n"
         "Developer options:\n"
         "  --play            play the game yourself from its main menu, in a window\n"
         "  --fullscreen      with --play: full screen\n"
         "  --windowed [WxH]  an ordinary window, 800x600 unless a size is given\n"
         "  --frames N        stop after N frames\n"
         "  --data DIR        the installation folder holding the data files\n"
         "  --level ID        play the first game on the level with that identifier or\n"
         "                    number (levels/*.rcl)\n"
         "  --scene F         show the scene file F (showcase/*.vsd: the effects) with\n"
         "                    the orbit camera instead of a level\n"
         "  --screen NAME     open that GUI screen at start (MainMenu, Options,\n"
         "                    VideoOptions, Help, HelpPage2 ...) in a --windowed run\n"
         "  --screenshot F    write the last frame of a --frames run to the PNG file F\n"
         "  --fixed-step      advance the clock by one tick (30 ms) every frame, so\n"
         "                    a run is the same every time\n"
         "  --seed N          start the random draws from N (0 .. 4294967295)\n"
         "  --max-fps N       draw at most N frames a second (0: no limit); overrides\n"
         "                    the MaxFPS setting (60). --fixed-step runs are not\n"
         "                    limited unless this is given\n"
         "  --stats F         write the run's statistics to the JSON file F at the end\n"
         "  --help            this text\n"
         "\n"
         "The installation folder is --data, else $RCSSAVER_HOME, else the folder data\n"
         "beside the program, else the installed one. The settings file rcssaver.ini is\n"
         "kept there when that folder is writable, else in $XDG_CONFIG_HOME/rcssaver\n"
         "(~/.config/rcssaver).\n";
}
