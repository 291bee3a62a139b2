// The program entry on the fake window system: the frame loop and its pacing, its
// exit status, the installation folder, the settings file and the run statistics
// written at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app_test_support.h"
#include "basics/run_counters.h"
#include "saver/installation_folder.h"
#include "saver/program.h"

namespace {

// RunProgram enters the installation folder; each test gets its own and the
// current directory back.
class ProgramTest : public testing::Test {
 protected:
  ProgramTest() : Before_(std::filesystem::current_path()) {}
  ~ProgramTest() override { std::filesystem::current_path(Before_); }

  int Run(std::vector<std::string> arguments) {
    return RunIn(Data.Path().string(), std::move(arguments));
  }
  // The program path goes first and "--data folder" last, and each run builds a TShellApp through
  // the factory.
  int RunIn(const std::string& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    arguments.insert(arguments.end(), {"--data", folder});
    return RunProgram(System, arguments, [](const std::string& title, TScreenSaverStarter& s, const TCommandLine& line) {
      return std::make_unique<TShellApp>(title, &s, line);
    });
  }

  // Counts how many sleeps of the fake system lasted exactly this many milliseconds.
  int Count(uint32_t sleep) const {
    return static_cast<int>(std::count(System.Sleeps.begin(), System.Sleeps.end(), sleep));
  }

  TTempFolder Data;
  TFakeWindowSystem System;

 private:
  std::filesystem::path Before_;
};

// With no settings file, every registered setting is written with its default in registration
// order: eight player names, then eight player AI entries, then the rest.
TEST_F(ProgramTest, RunsTheFramesAndWritesTheRegisteredSettingsInOrder) {
  EXPECT_EQ(Run({"/s", "--frames", "3"}), 0);
  std::string expected = "Data = \r\nFirstStart = Yes\r\n";
  for (int n = 1; n <= 8; ++n)
    expected += "Player0" + std::to_string(n) + "Name = Player " + std::to_string(n) + "\r\n";
  for (int n = 1; n <= 8; ++n) expected += "Player0" + std::to_string(n) + "AI = Human\r\n";
  expected +=
      "FastAI = On\r\nCameraControlSpeed = 10\r\nCamera = Director\r\nVideoMode = 1024x768\r\nColorDepth = 16 bit\r\n"
      "ZBufferDepth = 16 bit\r\nDetail = High\r\nSpecular = Quality\r\nMaxFPS = 60\r\nSoundVolume = 100\r\n"
      "MusicVolume = 50\r\n";
  EXPECT_EQ(ReadText(Data.File("rcssaver.ini")), expected);
}

TEST_F(ProgramTest, ASettingsFileChangesTheValuesThatAreWrittenBack) {
  // The file holds a comment, a known setting and the unknown "Hints". Detail keeps the value Low,
  // and Hints is written after all registered settings.
  WriteText(Data.File("rcssaver.ini"), "# mine\r\nDetail = Low\r\nHints = 1\r\n");
  EXPECT_EQ(Run({"--frames", "1"}), 0);
  std::string text = ReadText(Data.File("rcssaver.ini"));
  EXPECT_NE(text.find("\r\nDetail = Low\r\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("MusicVolume = 50\r\nHints = 1\r\n")) << text;
}

TEST_F(ProgramTest, StopsByTheSaverRulesAndWritesTheSettings) {
  // Ten queued mouse moves end a /s run, which has no --frame limit, by the screensaver rules. All
  // ten must be consumed and the settings still written.
  for (int i = 0; i < 10; ++i) System.Queue(WM_MOUSEMOVE);
  EXPECT_EQ(Run({"/s"}), 0);
  EXPECT_EQ(System.PendingMessages(), 0u);
  EXPECT_TRUE(std::filesystem::exists(Data.File("rcssaver.ini")));
}

// /c shows one message box and ends. When another instance is running, /s sends it one activation,
// runs no frame and writes no settings.
TEST_F(ProgramTest, ConfigurationModeAndASecondInstanceEndAtOnceWithoutSettings) {
  EXPECT_EQ(Run({"/c"}), 0);
  EXPECT_EQ(System.MessageBoxes.size(), 1u);
  System.RunningElsewhere = true;
  EXPECT_EQ(Run({"/s"}), 0);
  EXPECT_EQ(System.ActivationsSent.size(), 1u);
  EXPECT_TRUE(System.Sleeps.empty()) << "no frame ran";
  EXPECT_FALSE(std::filesystem::exists(Data.File("rcssaver.ini")));
}

// When the installation folder is missing, a warning goes to stderr and the settings file goes to
// XDG_CONFIG_HOME/rcssaver.
TEST_F(ProgramTest, WithoutItsInstallationFolderTheSettingsGoToTheUsersFolder) {
  TTempFolder home;
  System.Environment["XDG_CONFIG_HOME"] = home.Path().string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIn(Data.File("missing"), {"--frames", "1"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot use the installation folder"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(home.File("rcssaver/rcssaver.ini")));
}

TEST_F(ProgramTest, APreviewPausesThirtyMillisecondsAFrame) {
  // Window 77 is a foreign window of 152x112. With /p, each of the 3 frames sleeps 30 ms; as a
  // window lent by -window-id, each frame waits once until a point in time.
  System.ForeignWindows[77] = TRect{0, 0, 152, 112};
  Run({"/p", "77", "--frames", "3"});
  EXPECT_EQ(Count(30), 3);
  EXPECT_TRUE(System.SleepsUntil.empty()) << "whatever the frame-rate limit";
  System.Sleeps.clear();
  Run({"-window-id", "77", "--frames", "3"});
  EXPECT_EQ(Count(30), 0) << "a lent window keeps to the frame-rate limit instead";
  EXPECT_EQ(System.SleepsUntil.size(), 3u);
}

TEST_F(ProgramTest, FramesKeepToTheLimitOfTheOptionElseOfTheSetting) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Settings;
    int Fps;  // 0: no waiting
  };
  // The option overrides the setting. A non-numeric setting falls back to 60, and 0 means no
  // waiting. --fixed-step alone removes waiting, but an explicit --max-fps still paces it.
  const TCase cases[] = {
      {{}, "", 60},
      {{}, "MaxFPS = 20\r\n", 20},
      {{}, "MaxFPS = fast\r\n", 60},  // no frame rate: the default
      {{}, "MaxFPS = 0\r\n", 0},
      {{"--max-fps", "30"}, "MaxFPS = 20\r\n", 30},
      {{"--max-fps", "0"}, "", 0},
      {{"--fixed-step"}, "", 0},  // the same run at any speed
      {{"--fixed-step", "--max-fps", "25"}, "", 25},
  };
  for (const TCase& c : cases) {
    WriteText(Data.File("rcssaver.ini"), c.Settings);
    System.SleepsUntil.clear();
    std::vector<std::string> arguments = {"--windowed", "--frames", "30"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    // Time comes from the fake clock. 30 frames at Fps take 30e6 / Fps microseconds (at 60 this is
    // 500000), within 30 µs.
    const uint64_t start = System.GetMicroseconds();
    EXPECT_EQ(Run(arguments), 0);
    const double elapsed = double(System.GetMicroseconds() - start);
    const std::string what = c.Settings + (c.Arguments.empty() ? "" : c.Arguments.back());
    if (c.Fps == 0) {
      EXPECT_TRUE(System.SleepsUntil.empty()) << what;
      continue;
    }
    EXPECT_EQ(System.SleepsUntil.size(), 30u) << what;
    EXPECT_NEAR(elapsed, 30e6 / c.Fps, 30) << what;
  }
}

TEST_F(ProgramTest, TheRunStatisticsAreWrittenAtTheEndHoweverTheRunEnds) {
  const std::string file = Data.File("stats.json");
  // A counter left by an earlier run must start from zero, so shots is expected to be 0.
  RunCounters.Shots = 7;  // from an earlier run in this process
  EXPECT_EQ(Run({"--windowed", "--frames", "10", "--max-fps", "50", "--stats", file}), 0);
  TJsonValue stats;
  std::string error;
  ASSERT_TRUE(ParseJson(ReadText(file), stats, error)) << error;
  const auto field = [&stats](std::string_view name) { return JsonNumber(stats, name); };
  EXPECT_EQ(field("frames"), 10);
  // 10 frames at 50 fps on the fake clock give 10 / 50 = 0.2 s. The memory figures 120 and 100
  // come from the fake system.
  EXPECT_DOUBLE_EQ(field("wall_seconds"), 0.2);
  EXPECT_NEAR(field("fps_mean"), 50, 0.01);
  EXPECT_NEAR(field("fps_p5"), 50, 0.5);
  EXPECT_EQ(field("shots"), 0);
  EXPECT_EQ(field("rss_peak_mb"), 120);
  EXPECT_EQ(field("rss_end_mb"), 100);

  // Closed as a termination signal closes it.
  std::filesystem::remove(file);
  // A queued WM_CLOSE ends a run that has no frame limit after one frame, and the statistics are
  // still written.
  System.Queue(WM_CLOSE);
  EXPECT_EQ(Run({"--windowed", "--stats", file}), 0);
  ASSERT_TRUE(ParseJson(ReadText(file), stats, error)) << error;
  EXPECT_EQ(field("frames"), 1);

  testing::internal::CaptureStderr();
  // A statistics file that cannot be written makes the run end with status 1 and a message naming
  // the path.
  EXPECT_EQ(Run({"--windowed", "--frames", "1", "--stats", Data.File("missing/stats.json")}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing/stats.json cannot be written"), std::string::npos);
}

TEST_F(ProgramTest, AnOutputFileInAMissingFolderIsRefusedBeforeTheFirstFrame) {
  for (const char* option : {"--stats", "--screenshot"}) {
    testing::internal::CaptureStderr();
    // An output path in a missing folder gives status 1 and a message naming that folder. No
    // window is created, so no frame runs.
    EXPECT_EQ(Run({"--windowed", "--frames", "5", option, Data.File("missing/out")}), 1) << option;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("missing/out cannot be written: there is no folder " + Data.File("missing")),
              std::string::npos)
        << errors;
    EXPECT_TRUE(System.Windows.empty()) << option << ": no window, no frame";
  }
}

TEST_F(ProgramTest, ExitStatus) {
  testing::internal::CaptureStderr();
  // A bad option value gives status 2, failed window creation gives 1, and --help gives 0 with a
  // usage text that mentions --windowed.
  EXPECT_EQ(Run({"--frames", "x"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--frames"), std::string::npos);
  System.FailWindowCreation = true;
  EXPECT_EQ(Run({"/s"}), 1) << "no window: the set-up failed";
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--windowed"), std::string::npos);
}

// With nothing else present, the installed folder ending in /share/rcssaver is used. Each later
// step adds a place that wins over the earlier ones: the prefix's share/rcssaver, then bin/data
// beside the program, then RCSSAVER_HOME, then the option itself.
TEST(InstallationFolderTest, OptionThenVariableThenBesideTheProgramThenItsPrefixThenInstalled) {
  TTempFolder prefix;
  TFakeWindowSystem system;
  system.ProgramFolderPath = prefix.File("bin");
  const std::string installed = FindInstallationFolder("", system);
  EXPECT_TRUE(installed.ends_with("/share/rcssaver")) << installed;

  // Installed under another prefix than the one it was built for.
  std::filesystem::create_directories(prefix.File("share/rcssaver"));
  EXPECT_EQ(FindInstallationFolder("", system), prefix.File("share/rcssaver"));
  std::filesystem::create_directories(prefix.File("bin/data"));
  EXPECT_EQ(FindInstallationFolder("", system), prefix.File("bin/data"));
  system.Environment["RCSSAVER_HOME"] = "/srv/home";
  EXPECT_EQ(FindInstallationFolder("", system), "/srv/home");
  EXPECT_EQ(FindInstallationFolder("/srv/option", system), "/srv/option");
}

}  // namespace
