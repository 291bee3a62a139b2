// The program end to end on the offscreen GL device: a quiet start without a sound
// device, the run statistics after a termination signal, and a screenshot that
// cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app_test_support.h"
#include "data_set_fixture.h"
#include "game_start_scene.h"
#include "platform/gl/gl_offscreen_window.h"

namespace {

// Builds a small data set in a temporary folder: engine files, one level "Cove" and a start scene
// holding a WindLabel. The test is skipped where no offscreen GL window can be opened.
class ProgramRunTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!TGLOffscreenWindow::Open(16, 16, error)) GTEST_SKIP() << "no offscreen GL: " << error;
    TDataSetWriter writer(Data.Path());
    writer.WriteEngineFiles();
    writer.WriteLevel(1, "Cove", 11, 4);
    WriteGameStartScene(writer.File("rcssaver.vsd"), {}, {{"TLabel", "WindLabel"}});
  }

  // The program's exit status; its standard output and error go to Output.
  int Run(const std::string& options, const std::string& prefix = "") {
    // Runs the built program with SDL's offscreen video driver in a 160x120 window. Both output
    // streams go to out.txt, and prefix can put a wrapper command in front.
    const std::string command = "SDL_VIDEODRIVER=offscreen " + prefix + "'" + std::string(RCSSAVER_PATH) +
                                "' --data '" + Data.Path().string() + "' --windowed 160x120 " + options +
                                " > '" + Data.File("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    Output = ReadText(Data.File("out.txt"));
    // std::system returns a wait status. A normal exit gives the program's own code; an end by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TTempFolder Data;
  std::string Output;
};

TEST_F(ProgramRunTest, WithoutASoundDeviceOneLineSaysSoAndTheSoundLibrariesKeepQuiet) {
  // There may be no line at all where a sound device exists, but never more than one.
  ASSERT_EQ(Run("--frames 3 --max-fps 0"), 0) << Output;
  std::istringstream lines(Output);
  int silentLines = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.starts_with("ALSA lib") || line.starts_with("AL lib")) << line;
    silentLines += line == "rcssaver: no sound device, running silent";
  }
  EXPECT_LE(silentLines, 1) << Output;
}

TEST_F(ProgramRunTest, ATerminationSignalEndsTheRunWithItsStatistics) {
  const std::string stats = Data.File("stats.json");
  // timeout sends TERM after 6 seconds. With --preserve-status the result is the program's own
  // status, so 0 means the program ended normally on the signal and wrote its statistics.
  ASSERT_EQ(Run("--stats '" + stats + "'", "timeout --preserve-status -s TERM 6 "), 0) << Output;
  TJsonValue summary;
  std::string error;
  ASSERT_TRUE(ParseJson(ReadText(stats), summary, error)) << error;
  const auto field = [&summary](std::string_view name) { return JsonNumber(summary, name); };
  EXPECT_GT(field("frames"), 0);
  EXPECT_LE(field("fps_mean"), 34) << "the default limit, no faster than the world's 30 ms ticks";
  EXPECT_GT(field("ticks"), 0);
  EXPECT_EQ(field("levels_started"), 1);
  EXPECT_EQ(field("games_started"), 1);
  EXPECT_GT(field("rss_peak_mb"), 0);
  // The peak memory figure can never be below the figure at the end.
  EXPECT_GE(field("rss_peak_mb"), field("rss_end_mb"));
}

TEST_F(ProgramRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  // A screenshot path in a missing folder makes the run end with status 1 and a message naming the
  // path.
  EXPECT_EQ(Run("--frames 2 --fixed-step --screenshot '" + Data.File("missing/shot.png") + "'"), 1);
  EXPECT_NE(Output.find("missing/shot.png cannot be written"), std::string::npos) << Output;
}

}  // namespace
