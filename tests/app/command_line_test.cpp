// Reading the command line: screen-saver, XScreenSaver and developer forms.
#include <gtest/gtest.h>

#include "saver/command_line.h"

namespace {

struct TLineCase {
  std::vector<std::string> Arguments;
  std::string LentWindow;  // XSCREENSAVER_WINDOW
  TSaverMode Mode;
  char Letter;
  uint64_t Parent;
};

// Each row gives the arguments after the program name, the lent window text passed as the second
// argument, and the expected mode, letter and parent. A letter of 0 means no mode letter was read:
// "s" without a slash or dash is no mode. A bare or unreadable "/p" keeps its letter but falls
// back to full screen. Parents may be decimal or hex, so "0x4d2" is 1234 and "0x2a" is 42. An
// explicit -window-id (99) wins over the lent window (42), and -window ignores the lent window.
TEST(CommandLineTest, ModesFromEveryForm) {
  using M = TSaverMode;
  const TLineCase cases[] = {
      {{}, "", M::FullScreen, 0, 0},
      {{"/s"}, "", M::FullScreen, 'S', 0},
      {{"-S"}, "", M::FullScreen, 'S', 0},
      {{"/s:12"}, "", M::FullScreen, 'S', 0},
      {{"s"}, "", M::FullScreen, 0, 0},
      {{"/x"}, "", M::FullScreen, 'X', 0},
      {{"/c"}, "", M::Configure, 'C', 0},
      {{"/c:1234"}, "", M::Configure, 'C', 0},
      {{"/c", "--windowed"}, "", M::Configure, 'C', 0},
      {{"/p", "1234"}, "", M::Preview, 'P', 1234},
      {{"/P", "0x4d2"}, "", M::Preview, 'P', 1234},
      {{"/p"}, "", M::FullScreen, 'P', 0},
      {{"/p", "abc"}, "", M::FullScreen, 'P', 0},
      {{"-root"}, "", M::FullScreen, 0, 0},
      {{"-root"}, "0x2a", M::Embedded, 0, 42},
      {{}, "42", M::Embedded, 0, 42},
      {{"-root"}, "junk", M::FullScreen, 0, 0},
      {{"-window-id", "0x2A"}, "", M::Embedded, 0, 42},
      {{"-window-id", "99", "-root"}, "42", M::Embedded, 0, 99},
      {{"-window"}, "42", M::Window, 0, 0},
      // XScreenSaver's own configuration files write its options with two dashes.
      {{"--root"}, "0x2a", M::Embedded, 0, 42},
      {{"--root"}, "", M::FullScreen, 0, 0},
      {{"--window-id", "0x2A"}, "", M::Embedded, 0, 42},
      {{"--window"}, "42", M::Window, 0, 0},
      {{"--windowed"}, "", M::Window, 0, 0},
      {{"/s", "--frames", "3"}, "", M::FullScreen, 'S', 0},
  };
  // Each row gets "rcssaver" put in front, because ReadCommandLine takes the first argument as the
  // program file, as DeveloperOptions checks.
  for (const TLineCase& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.begin(), "rcssaver");
    TCommandLine line = ReadCommandLine(arguments, c.LentWindow);
    // The label joins the arguments and the lent window text, so a failure names its row.
    std::string label = testing::PrintToString(c.Arguments) + " " + c.LentWindow;
    // Every row must read without error, including those that fall back to full screen, such as
    // "/p abc" or a lent window of "junk".
    EXPECT_TRUE(line.Error.empty()) << label << ": " << line.Error;
    EXPECT_EQ(line.Mode, c.Mode) << label;
    EXPECT_EQ(line.ModeLetter, c.Letter) << label;
    EXPECT_EQ(line.ParentWindow, c.Parent) << label;
  }
}

TEST(CommandLineTest, DeveloperOptions) {
  TCommandLine line = ReadCommandLine(
      {"rcssaver", "--windowed", "640x480", "--frames", "300", "--data", "/srv/data", "--scene", "showcase/fire.vsd"},
      "");
  EXPECT_TRUE(line.Error.empty()) << line.Error;
  EXPECT_EQ(line.ProgramFile, "rcssaver");
  EXPECT_EQ(line.Mode, TSaverMode::Window);
  EXPECT_EQ(line.WindowWidth, 640);
  EXPECT_EQ(line.WindowHeight, 480);
  EXPECT_EQ(line.Frames, 300);
  EXPECT_EQ(line.DataFolder, "/srv/data");
  EXPECT_EQ(line.Scene, "showcase/fire.vsd");
  EXPECT_TRUE(ReadCommandLine({"rcssaver", "--help"}, "").Help);

  // The size is optional: an option or a mode after --windowed is no size.
  for (const char* next : {"--frames", "-fps", "/s"}) {
    line = ReadCommandLine({"rcssaver", "--windowed", next, "5"}, "");
    EXPECT_EQ(line.WindowWidth, 0) << next;
    EXPECT_EQ(line.Mode, TSaverMode::Window) << next;
  }
  // A large width is accepted here, whereas "100000x100000" is an error in BadOptionsAreErrors.
  EXPECT_EQ(ReadCommandLine({"rcssaver", "--windowed", "16384x1"}, "").WindowWidth, 16384);

  // A person plays in an ordinary window, which no key or mouse rule ends; full screen on request.
  const TCommandLine play = ReadCommandLine({"rcssaver", "--play", "--fullscreen"}, "");
  EXPECT_TRUE(play.Error.empty()) << play.Error;
  EXPECT_TRUE(play.Play);
  EXPECT_TRUE(play.FullScreen);
  EXPECT_EQ(play.Mode, TSaverMode::Window);
}

TEST(CommandLineTest, FpsSwitchKeepsTheMode) {
  // XScreenSaver appends -fps to the hack's own arguments; it is no mode letter.
  const TCommandLine lent = ReadCommandLine({"rcssaver", "-window-id", "0x1200004", "-fps"}, "");
  EXPECT_TRUE(lent.Error.empty()) << lent.Error;
  EXPECT_TRUE(lent.ShowFps);
  EXPECT_EQ(lent.Mode, TSaverMode::Embedded);
  const TCommandLine root = ReadCommandLine({"rcssaver", "-root", "-fps"}, "");
  EXPECT_TRUE(root.ShowFps);
  EXPECT_EQ(root.Mode, TSaverMode::FullScreen);
  EXPECT_EQ(root.ModeLetter, 0);
  // Without -fps, ShowFps stays false even in a mode that XScreenSaver starts.
  EXPECT_FALSE(ReadCommandLine({"rcssaver", "-window"}, "").ShowFps);
}

TEST(CommandLineTest, BadOptionsAreErrors) {
  // The bad forms include a missing value, a zero or negative count, trailing text, a zero or
  // unreadable window id, and --fullscreen on its own. They also include a --windowed word that is
  // neither an option nor a well-formed WxH size: unlike "--frames" after --windowed, "abc" is
  // read as a size and fails.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},        {"--frames", "0"},    {"--frames", "-3"}, {"--frames", "2x"},
      {"--data"},          {"-window-id"},       {"-window-id", "0"}, {"-window-id", "x"},
      {"--fullscreen"},    {"--scene"},
      {"--windowed", "0x0"}, {"--windowed", "100000x100000"}, {"--windowed", "abc"},
      {"--windowed", "-5x-5"}, {"--windowed", "640x"}, {"--windowed", "640x480x2"},
  };
  // The loop copies each row, so inserting the program name leaves the table unchanged.
  for (std::vector<std::string> arguments : bad) {
    arguments.insert(arguments.begin(), "rcssaver");
    EXPECT_FALSE(ReadCommandLine(arguments, "").Error.empty())
        << testing::PrintToString(arguments);
  }
}

}  // namespace
