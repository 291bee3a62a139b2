// The real program in windows another X client lends it, on an Xvfb server of the
// test's own: the daemon's event mask taken first, input and focus, unmapping, a
// missing or vanishing window, signals, several savers at once, and a picture that
// follows the window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include "app_test_support.h"
#include "child_process.h"
#include "data_set_fixture.h"
#include "game_start_scene.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;

// This bounds each wait on start-up. The waits end as soon as drawing is seen or the saver stops.
constexpr double kStartSeconds = 30;  // start-up on a loaded machine, never waited in full

class LentWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test is skipped when no Xvfb is on PATH. Otherwise it starts a private server logging
    // into the temporary folder, and prints that log if the server never becomes ready.
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing: tools/install-deps.sh installs it";
    Server = std::make_unique<TXvfbServer>(Folder.File("xvfb.log"));
    ASSERT_TRUE(Server->Ready()) << ReadText(Folder.File("xvfb.log"));
    TDataSetWriter writer(Data.Path());
    writer.WriteEngineFiles();
    writer.WriteLevel(1, "Cove", 11, 4);
    // The data set holds engine files, the level Cove, and a game start scene with a WindLabel.
    WriteGameStartScene(writer.File("rcssaver.vsd"), {}, {{"TLabel", "WindLabel"}});
  }

  // The saver on the test's server with the small data set; name names its output file.
  std::unique_ptr<TChildProcess> StartSaver(std::vector<std::string> arguments, const std::string& name,
                                            std::vector<std::string> environment = {}) {
    // The program path goes first, and the data folder and level go last, so each test's own
    // arguments sit between them.
    arguments.insert(arguments.begin(), RCSSAVER_PATH);
    arguments.insert(arguments.end(), {"--data", Data.Path().string(), "--level", "Cove"});
    // DISPLAY is added only if the caller named none, so the two-screen test can choose each
    // saver's screen.
    if (std::none_of(environment.begin(), environment.end(), [](const std::string& entry) {
          return entry.starts_with("DISPLAY=");
        }))
      environment.push_back("DISPLAY=" + Server->Name());
    // Every saver shares this config folder and runs without a session bus, on SDL's x11 driver,
    // with OpenAL's null audio driver.
    environment.insert(environment.end(), {kNoSessionBus, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                           "XDG_CONFIG_HOME=" + Folder.File("config")});
    return std::make_unique<TChildProcess>(arguments, environment, Folder.File(name));
  }

  std::string Output(const std::string& name) const { return ReadText(Folder.File(name)); }

  // Whether the saver has drawn over most of the window's background.
  bool Drawn(Window window) {
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = Server->Pixels(window, width, height);
    // A window counts as drawn when fewer than a tenth of its pixels still have the server's
    // background colour. A 320x240 window, with 76800 pixels, is drawn below 7680 background
    // pixels. An empty capture never counts as drawn.
    const auto background = std::count(pixels.begin(), pixels.end(), TXvfbServer::kBackground);
    return !pixels.empty() && background < std::ssize(pixels) / 10;
  }

  bool WaitUntilDrawn(Window window, TChildProcess& saver, double seconds = kStartSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The loop polls every 20 ms. It returns false at the deadline, or as soon as the saver is no
    // longer running.
    while (std::chrono::steady_clock::now() < end && saver.Running()) {
      if (Drawn(window)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The saver is expected to write its settings into the folder given by --data, not into the
  // config folder.
  std::string SettingsFile() const { return (Data.Path() / "rcssaver.ini").string(); }

  TTempFolder Folder;
  TTempFolder Data;
  std::unique_ptr<TXvfbServer> Server;
};

// Signals and the window's destruction end the saver as the user's close would.
void ExpectCleanEnd(TChildProcess& saver, const std::string& output, const std::string& settingsFile) {
  // The saver must end within two seconds with status 0 and have written its settings file.
  const std::optional<int> status = saver.Wait(2);
  EXPECT_EQ(DescribeStatus(status), "exit 0") << output;
  EXPECT_TRUE(std::filesystem::exists(settingsFile)) << "the settings are written at the end";
}

TEST_F(LentWindowTest, TheDaemonsEventMaskInputAndFocusLeaveItRunningUntilSigterm) {
  Display* display = Server->Connection();
  const Window window = Server->MakeWindow(10, 10, 320, 240);
  auto saver = StartSaver({"-window-id", WindowIdText(window)}, "saver.out");
  ASSERT_TRUE(WaitUntilDrawn(window, *saver)) << DescribeStatus(saver->Wait(0)) << ": " << Output("saver.out");

  // Pointer motion over the window, the focus, and keys of every kind.
  for (int step = 0; step < 10; ++step) XWarpPointer(display, None, window, 0, 0, 0, 0, 20 + 25 * step, 30 + 15 * step);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // A key press and a release are sent straight to the window for each of these key codes. XSync
  // makes sure the server has them before the wait.
  for (unsigned keycode : {24u, 36u, 9u, 65u, 113u}) {
    XEvent key{};
    key.xkey = {KeyPress, 0, True, display, window, DefaultRootWindow(display), None, CurrentTime,
                5, 5, 15, 15, 0, keycode, True};
    XSendEvent(display, window, False, KeyPressMask, &key);
    key.type = KeyRelease;
    XSendEvent(display, window, False, KeyReleaseMask, &key);
  }
  XSync(display, False);
  // A Wait that returns no value means the saver is still running after 1.5 seconds.
  EXPECT_FALSE(saver->Wait(1.5)) << DescribeStatus(saver->Wait(0)) << ": " << Output("saver.out");

  saver->Signal(SIGTERM);
  ExpectCleanEnd(*saver, Output("saver.out"), SettingsFile());
  EXPECT_EQ(Output("saver.out").find("X error"), std::string::npos) << Output("saver.out");
}

// XScreenSaver lends a window of a 32-bit visual when it knows no visual for OpenGL.
TEST_F(LentWindowTest, AWindowOfAVisualWithAlphaIsDrawnInto) {
  // The fifth argument makes the window 32 bits deep. The saver is given "-root" and finds the
  // window only through XSCREENSAVER_WINDOW.
  const Window window = Server->MakeWindow(0, 0, 320, 240, 32);
  auto saver = StartSaver({"-root"}, "saver.out", {"XSCREENSAVER_WINDOW=" + WindowIdText(window)});
  EXPECT_TRUE(WaitUntilDrawn(window, *saver)) << DescribeStatus(saver->Wait(0)) << ": " << Output("saver.out");
  saver->Signal(SIGTERM);
  ExpectCleanEnd(*saver, Output("saver.out"), SettingsFile());
  EXPECT_EQ(Output("saver.out").find("X error"), std::string::npos) << Output("saver.out");
}

TEST_F(LentWindowTest, UnmappedAndMappedAgainItDrawsOnUntilTheWindowIsDestroyed) {
  Display* display = Server->Connection();
  const Window window = Server->MakeWindow(0, 0, 320, 240);
  auto saver = StartSaver({"-root"}, "saver.out", {"XSCREENSAVER_WINDOW=" + WindowIdText(window)});
  ASSERT_TRUE(WaitUntilDrawn(window, *saver)) << DescribeStatus(saver->Wait(0)) << ": " << Output("saver.out");

  // An unmapped window leaves the saver running. Mapped again, the window must be drawn within 10
  // seconds, and destroying it must end the saver cleanly.
  XUnmapWindow(display, window);
  XSync(display, False);
  EXPECT_FALSE(saver->Wait(1)) << "an unmapped window does not end the saver: " << Output("saver.out");
  XMapWindow(display, window);
  XSync(display, False);
  EXPECT_TRUE(WaitUntilDrawn(window, *saver, 10)) << "drawn again once mapped: " << Output("saver.out");

  XDestroyWindow(display, window);
  XSync(display, False);
  ExpectCleanEnd(*saver, Output("saver.out"), SettingsFile());
  EXPECT_EQ(Output("saver.out").find("X error"), std::string::npos) << Output("saver.out");
}

TEST_F(LentWindowTest, AMissingWindowEndsItWithAMessageAndAFailure) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
  };
  // The same window id is given both ways: on the command line and through the environment.
  for (const TCase& c : {TCase{{"-window-id", "0x7777777"}, {}},
                         TCase{{"-root"}, {"XSCREENSAVER_WINDOW=0x7777777"}}}) {
    auto saver = StartSaver(c.Arguments, "saver.out", c.Environment);
    const std::string status = DescribeStatus(saver->Wait(kStartSeconds));
    const std::string output = Output("saver.out");
    // Each way must fail with status 1 and exactly one line of output that names the id.
    EXPECT_EQ(status, "exit 1") << c.Arguments[0] << ": " << output;
    EXPECT_NE(output.find("0x7777777"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line: " << output;
  }
}

TEST_F(LentWindowTest, AWindowDestroyedDuringStartUpNeverCrashesIt) {
  Display* display = Server->Connection();
  // The start-up's length on this machine, then destructions spread over it: before
  // the window is taken, while SDL takes it, while the GL context is made, after.
  std::chrono::duration<double> startUp{};
  {
    const Window window = Server->MakeWindow(0, 0, 200, 150);
    const auto start = std::chrono::steady_clock::now();
    auto saver = StartSaver({"-window-id", WindowIdText(window)}, "saver.out");
    ASSERT_TRUE(WaitUntilDrawn(window, *saver)) << Output("saver.out");
    startUp = std::chrono::steady_clock::now() - start;
    XDestroyWindow(display, window);
    XSync(display, False);
    ExpectCleanEnd(*saver, Output("saver.out"), SettingsFile());
  }
  // Tenths 0 to 12 of the start-up are used, from at once to 20% past it. A start-up of 2 s gives
  // delays of 0, 200, and so on up to 2400 ms. Any status other than exit 0 or exit 1 fails the
  // test.
  for (int tenth = 0; tenth <= 12; ++tenth) {
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(startUp * tenth / 10);
    const Window window = Server->MakeWindow(0, 0, 200, 150);
    auto saver = StartSaver({"-window-id", WindowIdText(window)}, "saver.out");
    std::this_thread::sleep_for(delay);
    XDestroyWindow(display, window);
    XSync(display, False);
    const std::string status = DescribeStatus(saver->Wait(kStartSeconds));
    EXPECT_TRUE(status == "exit 0" || status == "exit 1")
        << delay.count() << " ms: " << status << ": " << Output("saver.out");
  }
}

TEST_F(LentWindowTest, ThePictureFollowsTheSizeOfTheLentOrParentWindow) {
  Display* display = Server->Connection();
  // The window is given both as "-window-id" and after "/p".
  for (const char* mode : {"-window-id", "/p"}) {
    const Window window = Server->MakeWindow(0, 0, 200, 150);
    auto saver = StartSaver({mode, WindowIdText(window)}, "saver.out");
    ASSERT_TRUE(WaitUntilDrawn(window, *saver)) << mode << ": " << Output("saver.out");
    // The grown part shows the window's own background until the saver draws there.
    XResizeWindow(display, window, 400, 300);
    XSync(display, False);
    EXPECT_TRUE(WaitUntilDrawn(window, *saver, 10)) << mode << ": " << Output("saver.out");
    saver->Signal(SIGTERM);
    ExpectCleanEnd(*saver, Output("saver.out"), SettingsFile());
    // The window is destroyed only after the saver has ended, and the next mode gets a fresh one.
    XDestroyWindow(display, window);
  }
}

TEST_F(LentWindowTest, TwoSaversRunOnTwoWindowsAtOnce) {
  const Window left = Server->MakeWindow(0, 0, 300, 200);
  const Window right = Server->MakeWindow(320, 0, 300, 200);
  // One saver is given its window by id and the other through the environment. Each writes to its
  // own output file, but both share one settings file.
  auto first = StartSaver({"-window-id", WindowIdText(left)}, "first.out");
  auto second = StartSaver({"-root"}, "second.out", {"XSCREENSAVER_WINDOW=" + WindowIdText(right)});
  ASSERT_TRUE(WaitUntilDrawn(left, *first)) << DescribeStatus(first->Wait(0)) << ": " << Output("first.out");
  ASSERT_TRUE(WaitUntilDrawn(right, *second)) << DescribeStatus(second->Wait(0)) << ": " << Output("second.out");
  EXPECT_TRUE(first->Running() && second->Running());

  // SIGINT and SIGHUP must each end a saver as cleanly as SIGTERM.
  first->Signal(SIGINT);
  second->Signal(SIGHUP);
  ExpectCleanEnd(*first, Output("first.out"), SettingsFile());
  ExpectCleanEnd(*second, Output("second.out"), SettingsFile());
}

// A daemon on a display of two screens lends a window on each and starts a saver for
// each with DISPLAY naming its screen; a saver told only the display finds the
// window's screen itself.
TEST_F(LentWindowTest, TheWindowsOfEveryScreenOfADisplayAreDrawnInto) {
  // SetUp's server is replaced by one with two 320x240x24 screens. The sixth argument of
  // MakeWindow picks the screen.
  Server = std::make_unique<TXvfbServer>(Folder.File("xvfb.log"), "320x240x24", 2);
  ASSERT_TRUE(Server->Ready()) << ReadText(Folder.File("xvfb.log"));
  const Window first = Server->MakeWindow(0, 0, 320, 240, 0, 0);
  const Window second = Server->MakeWindow(0, 0, 320, 240, 0, 1);
  auto onFirst = StartSaver({"-window-id", WindowIdText(first)}, "first.out", {"DISPLAY=" + Server->Name() + ".0"});
  auto onSecond = StartSaver({"-root"}, "second.out",
                             {"DISPLAY=" + Server->Name() + ".1", "XSCREENSAVER_WINDOW=" + WindowIdText(second)});
  EXPECT_TRUE(WaitUntilDrawn(first, *onFirst)) << DescribeStatus(onFirst->Wait(0)) << ": " << Output("first.out");
  EXPECT_TRUE(WaitUntilDrawn(second, *onSecond)) << DescribeStatus(onSecond->Wait(0)) << ": " << Output("second.out");
  onFirst->Signal(SIGTERM);
  onSecond->Signal(SIGTERM);
  ExpectCleanEnd(*onFirst, Output("first.out"), SettingsFile());
  ExpectCleanEnd(*onSecond, Output("second.out"), SettingsFile());

  // This saver is told only the display, with no screen number, and must find the screen of a
  // window on screen 1 by itself.
  const Window third = Server->MakeWindow(0, 0, 320, 240, 0, 1);
  auto told = StartSaver({"-window-id", WindowIdText(third)}, "told.out");
  EXPECT_TRUE(WaitUntilDrawn(third, *told)) << DescribeStatus(told->Wait(0)) << ": " << Output("told.out");
  told->Signal(SIGTERM);
  ExpectCleanEnd(*told, Output("told.out"), SettingsFile());
  for (const char* output : {"first.out", "second.out", "told.out"})
    EXPECT_EQ(Output(output).find("X error"), std::string::npos) << Output(output);
}

}  // namespace
