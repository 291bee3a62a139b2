// The Windows screen saver under Wine, on an Xvfb server of the test's own: the
// full-screen saver drawing the island through Direct3D 8, the preview inside a
// parent window, the settings notice, the single instance, the mouse, the
// installation folder from the registry, and running without Direct3D 8 or sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/child_process.h"
#include "app/xvfb_server.h"
#include "basics/data_stream.h"
#include "basics/temp_folder.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"

namespace {

using namespace std::chrono_literals;

constexpr double kStartSeconds = 90;  // Wine and llvmpipe on a loaded machine, never waited in full
// The saver's App Paths key; every test shares one Wine prefix, so the registry test sets its
// default value and deletes the key again at the end.
constexpr const char* kAppPathsKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\rcssaver.scr";

// Reads the whole file as bytes, so captured output comes back unchanged whatever its line endings
// or stray NUL bytes.
std::string ReadText(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  return std::string(bytes.begin(), bytes.end());
}

// A Linux path as Wine's programs name it.
std::string WinePath(const std::filesystem::path& path) {
  // For example /tmp/run/a.png becomes Z:\tmp\run\a.png; by default Wine maps drive Z: to the
  // Linux root.
  std::string text = "Z:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// Polls every 50 ms until the deadline and then asks once more. A condition met during the last
// sleep still counts, and a limit of 0 means a single check.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// The number of different colours, up to limit.
size_t ColourCount(const std::vector<uint32_t>& pixels, size_t limit = 64) {
  // A linear search over at most limit entries. The mask drops the top byte, so pixels that differ
  // only there count as one colour. A result equal to limit means at least that many colours.
  std::vector<uint32_t> seen;
  for (uint32_t pixel : pixels) {
    if (std::find(seen.begin(), seen.end(), pixel & 0xFFFFFF) == seen.end()) seen.push_back(pixel & 0xFFFFFF);
    if (seen.size() >= limit) break;
  }
  return seen.size();
}

class WineSaverTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skipped test never creates Server, and TearDown relies on that to do nothing.
    if (!OnPath("wine") || !OnPath("Xvfb")) GTEST_SKIP() << "Wine or Xvfb is missing: tools/install-deps.sh --windows";
    if (!std::filesystem::exists(RCSSAVER_SCR)) GTEST_SKIP() << RCSSAVER_SCR << " is missing: make windows builds it";
    // Ignored so that a write to a child whose input pipe has closed returns an error instead of
    // ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The full-screen test expects a Windows screenshot of this screen size, 1024x768.
    Server = std::make_unique<TXvfbServer>(Folder.File("xvfb.log"), "1024x768x24");
    ASSERT_TRUE(Server->Ready()) << ReadText(Folder.File("xvfb.log"));
  }

  void TearDown() override {
    // Every Wine program of the test ends with its server, before the X server goes.
    if (Server) RunWine({"wineserver", "-k"}, "wineserver.out");
  }

  std::vector<std::string> Environment(const std::string& dllOverrides) const {
    // WINEDEBUG=-all turns off Wine's debug channels, so the captured files hold only the
    // programs' own output. The empty value after mscoree,mshtml disables those DLLs. Any extra
    // overrides follow a semicolon: "d3d8=" gives "mscoree,mshtml=;d3d8=".
    return {"WINEPREFIX=" WINE_PREFIX, "DISPLAY=" + Server->Name(), "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=" + (dllOverrides.empty() ? "" : ";" + dllOverrides)};
  }

  std::unique_ptr<TChildProcess> StartWine(std::vector<std::string> arguments, const std::string& name,
                                           const std::string& dllOverrides = "", bool input = false) {
    // Each child's output goes to a file of that name in the test's temporary folder, where Output
    // reads it back. With input true, the test can write lines to the child.
    return std::make_unique<TChildProcess>(arguments, Environment(dllOverrides), Folder.File(name), input);
  }

  // Runs a Wine command to its end; its wait status.
  std::optional<int> RunWine(std::vector<std::string> arguments, const std::string& name) {
    // The result is passed to DescribeStatus, whose text, such as "exit 0", the tests compare.
    return StartWine(std::move(arguments), name)->Wait(kStartSeconds);
  }

  // The saver with the build's data set, unless arguments name another.
  std::unique_ptr<TChildProcess> StartSaver(std::vector<std::string> arguments, const std::string& name,
                                            const std::string& dllOverrides = "", bool withData = true) {
    // "wine" and the .scr come first, so mode switches such as /s or /p follow the program path as
    // the saver's own arguments. --data is appended only when withData holds; the registry test
    // turns it off.
    arguments.insert(arguments.begin(), {"wine", RCSSAVER_SCR});
    if (withData) arguments.insert(arguments.end(), {"--data", WinePath(RCSSAVER_DATA)});
    return StartWine(std::move(arguments), name, dllOverrides);
  }

  std::string Output(const std::string& name) const { return ReadText(Folder.File(name)); }

  // The top-level X window of that title, or 0.
  Window FindWindow(const std::string& title) {
    Display* display = Server->Connection();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Only the root's direct children are searched. The first one with this title that is mapped
    // and viewable is taken, so an unmapped window with the same title is passed over.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display, children[i], &name) && name != nullptr) {
        if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
          found = children[i];
        // Xlib allocates both the name and the child list, so each is freed with XFree.
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Whether the window shows a picture: many colours, little of the given background.
  bool Drawn(Window window, uint32_t background) {
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = Server->Pixels(window, width, height);
    const auto plain = std::count(pixels.begin(), pixels.end(), background);
    // Both conditions must hold. Fewer than a tenth of the pixels may equal background (for the
    // 1024x768 root, under 78643 of 786432), and there must be at least 16 colours. An empty
    // capture never counts as drawn.
    return !pixels.empty() && plain < std::ssize(pixels) / 10 && ColourCount(pixels) >= 16;
  }

  TTempFolder Folder;
  std::unique_ptr<TXvfbServer> Server;
};

// Mean of each channel over the image, for comparing pictures in kind.
std::array<double, 3> MeanColour(const TPixelImage& image) {
  std::array<double, 3> sum{};
  for (uint32_t pixel : image.Pixels)
    for (int channel = 0; channel < 3; ++channel) sum[channel] += (pixel >> (16 - 8 * channel)) & 0xFF;
  // Dividing by at least 1 leaves an empty image's means at 0 instead of dividing by zero.
  for (double& value : sum) value /= std::max<size_t>(image.Pixels.size(), 1);
  return sum;
}

TEST_F(WineSaverTest, FullScreenDrawsTheIslandThroughDirect3D8LikeTheLinuxProgram) {
  // Both programs get the same level, seed, frame count and fixed step, so they draw the same
  // scene.
  const std::vector<std::string> run{"--level", "5", "--seed", "3", "--frames", "40", "--fixed-step"};
  std::vector<std::string> windows{"/s", "--screenshot", WinePath(Folder.File("windows.png")), "--stats",
                                   WinePath(Folder.File("windows.json"))};
  windows.insert(windows.end(), run.begin(), run.end());
  auto saver = StartSaver(windows, "windows.out");
  EXPECT_EQ(DescribeStatus(saver->Wait(kStartSeconds * 2)), "exit 0") << Output("windows.out");

  std::vector<std::string> onLinux{RCSSAVER_PATH, "--data", RCSSAVER_DATA, "--windowed", "1024x768",
                                 "--screenshot", Folder.File("linux.png")};
  onLinux.insert(onLinux.end(), run.begin(), run.end());
  // SDL's offscreen video driver and OpenAL's null driver let the Linux program run without a
  // display or sound device. Its config home lies inside the temporary folder.
  TChildProcess reference(onLinux, {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                  "XDG_CONFIG_HOME=" + Folder.File("config")},
                          Folder.File("linux.out"));
  ASSERT_EQ(DescribeStatus(reference.Wait(kStartSeconds * 2)), "exit 0") << Output("linux.out");

  TPixelImage fromWindows, fromLinux;
  ASSERT_EQ(ReadPngFile(Folder.File("windows.png"), fromWindows), kStatusOk) << Output("windows.out");
  ASSERT_EQ(ReadPngFile(Folder.File("linux.png"), fromLinux), kStatusOk);
  EXPECT_EQ(fromWindows.Width, 1024);
  EXPECT_EQ(fromWindows.Height, 768);
  EXPECT_GE(ColourCount(fromWindows.Pixels), 64u) << "the island, not one colour";
  // The same scene: the colours of the two pictures agree on the whole.
  const auto windowsMean = MeanColour(fromWindows), linuxMean = MeanColour(fromLinux);
  // A margin of 24 on the 0 to 255 scale lets the two renderers differ pixel by pixel, while a
  // blank or wrong scene still fails.
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_NEAR(windowsMean[channel], linuxMean[channel], 24) << "channel " << channel;
  const std::string stats = ReadText(Folder.File("windows.json"));
  // The stats file must at least contain a frames field.
  EXPECT_NE(stats.find("\"frames\""), std::string::npos) << stats;
}

// Wine shows nothing that one process draws with Direct3D into a window of
// another, so the picture is the preview's own back buffer, and the window it
// draws into is seen from the parent's side.
TEST_F(WineSaverTest, APreviewDrawsInItsParentFollowsItsSizeAndEndsWithIt) {
  // The host reads its commands from this input pipe. Its first output line is its HWND in
  // decimal.
  auto host = StartWine({"wine", PREVIEW_HOST, "200", "150"}, "host.out", "", true);
  ASSERT_TRUE(WaitUntil([&] { return Output("host.out").find('\n') != std::string::npos; }, kStartSeconds))
      << DescribeStatus(host->Wait(0)) << Output("host.out");
  // /p takes this decimal HWND text as the parent.
  const std::string parent = Output("host.out").substr(0, Output("host.out").find('\n'));
  // The sizes of the windows inside the parent, as the parent lists them now.
  size_t listings = 0;
  // Each call asks for a fresh listing and waits until host.out holds as many "children" replies
  // as requests sent. That way it returns the reply to this request, not an older one: the last
  // such line, without its newline.
  const auto children = [&] {
    host->WriteInput("children\n");
    ++listings;
    std::string text;
    WaitUntil([&] {
      text = Output("host.out");
      size_t count = 0;
      for (size_t at = text.find("children"); at != std::string::npos; at = text.find("children", at + 1)) ++count;
      return count >= listings;
    }, kStartSeconds);
    const size_t last = text.rfind("children");
    return last == std::string::npos ? std::string() : text.substr(last, text.find('\n', last) - last);
  };

  // With --frames and --screenshot this preview ends by itself. Its picture comes from its own
  // back buffer and must have the host's client size, 200x150.
  auto shot = StartSaver({"/p", parent, "--frames", "20", "--screenshot", WinePath(Folder.File("preview.png"))},
                         "shot.out");
  ASSERT_EQ(DescribeStatus(shot->Wait(kStartSeconds)), "exit 0") << Output("shot.out");
  TPixelImage picture;
  ASSERT_EQ(ReadPngFile(Folder.File("preview.png"), picture), kStatusOk) << Output("shot.out");
  EXPECT_EQ(picture.Width, 200);
  EXPECT_EQ(picture.Height, 150);
  EXPECT_GE(ColourCount(picture.Pixels), 32u) << "the island, not one colour";

  // Without --frames this preview keeps running until its parent goes.
  auto saver = StartSaver({"/p", parent}, "saver.out");
  std::string inside;
  // The host must list exactly one child, the size of the parent's client area; after the resize,
  // that child must follow to 400x300.
  EXPECT_TRUE(WaitUntil([&] { return (inside = children()) == "children 200x150"; }, kStartSeconds)) << inside;
  host->WriteInput("resize 400 300\n");
  EXPECT_TRUE(WaitUntil([&] { return (inside = children()) == "children 400x300"; }, kStartSeconds)) << inside;
  EXPECT_TRUE(saver->Running()) << Output("saver.out");
  // Closing the host destroys the parent window, and the preview must then end with status 0.
  host->WriteInput("close\n");
  EXPECT_EQ(DescribeStatus(saver->Wait(kStartSeconds)), "exit 0") << Output("saver.out");
}

TEST_F(WineSaverTest, TheSettingsModeShowsItsNoticeAndEndsWhenItIsClosed) {
  auto saver = StartSaver({"/c"}, "saver.out");
  Window notice = 0;
  // The notice is found by its X window title, polled until it is mapped and viewable.
  ASSERT_TRUE(WaitUntil([&] { return (notice = FindWindow("Info")) != 0; }, kStartSeconds)) << Output("saver.out");
  EXPECT_TRUE(saver->Running());
  // The window manager's close, as a click on the box's close button sends it.
  Display* display = Server->Connection();
  // A WM_PROTOCOLS client message goes straight to the notice window: data.l[0] carries the
  // WM_DELETE_WINDOW atom and l[1] the time.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = notice;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, notice, False, NoEventMask, &close);
  XFlush(display);
  EXPECT_EQ(DescribeStatus(saver->Wait(kStartSeconds)), "exit 0") << Output("saver.out");
}

TEST_F(WineSaverTest, ASecondSaverEndsAtOnceAndAMouseMoveEndsTheFirst) {
  auto first = StartSaver({"/s"}, "first.out");
  const Window root = DefaultRootWindow(Server->Connection());
  // Background 0 is black. The root must show the saver's picture before a second instance starts.
  ASSERT_TRUE(WaitUntil([&] { return Drawn(root, 0); }, kStartSeconds)) << Output("first.out");
  auto second = StartSaver({"/s"}, "second.out");
  // The second /s must end on its own with status 0 while the first keeps running.
  EXPECT_EQ(DescribeStatus(second->Wait(kStartSeconds)), "exit 0") << Output("second.out");
  EXPECT_TRUE(first->Running()) << Output("first.out");
  // Mouse moves beyond the few the system sends when the window shows.
  Display* display = Server->Connection();
  // Up to 40 warps, from (100,100) in steps of (10,5) to (490,295), each followed by up to 0.1 s
  // of waiting. The loop stops as soon as the first saver has ended.
  for (int step = 0; step < 40 && first->Running(); ++step) {
    XWarpPointer(display, None, root, 0, 0, 0, 0, 100 + step * 10, 100 + step * 5);
    XFlush(display);
    first->Wait(0.1);
  }
  EXPECT_EQ(DescribeStatus(first->Wait(kStartSeconds)), "exit 0") << Output("first.out");
}

TEST_F(WineSaverTest, TheRegistryValueNamesTheInstallationFolder) {
  struct TCase {
    const char* Name;
    std::string Folder;
    const char* Expected;
  };
  // The data set folder must let the saver run; the temporary folder holds no data, so that case
  // must end with status 1.
  const TCase cases[] = {
      {"the data set", WinePath(RCSSAVER_DATA), "exit 0"},
      {"a folder without data", WinePath(Folder.Path()), "exit 1"},
  };
  for (const TCase& c : cases) {
    // /ve writes the key's default value, /d gives its data, and /f overwrites without asking.
    ASSERT_EQ(DescribeStatus(RunWine({"wine", "reg", "add", kAppPathsKey, "/ve", "/d", c.Folder, "/f"}, "reg.out")),
              "exit 0")
        << Output("reg.out");
    // withData is false, so the registry value is the saver's only way to find its folder.
    auto saver = StartSaver({"/s", "--frames", "3", "--stats", WinePath(Folder.File("stats.json"))}, "saver.out", "",
                            false);
    EXPECT_EQ(DescribeStatus(saver->Wait(kStartSeconds)), c.Expected) << c.Name << ": " << Output("saver.out");
  }
  // Deleted so that no path stays in the shared prefix for later tests.
  RunWine({"wine", "reg", "delete", kAppPathsKey, "/f"}, "reg.out");
}

TEST_F(WineSaverTest, WithoutDirect3D8ItSaysSoAndEndsWithoutAFrame) {
  // "d3d8=" disables Wine's d3d8. The saver must then end with status 1 and name DirectX 8 in its
  // output.
  auto saver = StartSaver({"/s", "--stats", WinePath(Folder.File("stats.json"))}, "saver.out", "d3d8=");
  const std::optional<int> status = saver->Wait(kStartSeconds);
  EXPECT_EQ(DescribeStatus(status), "exit 1") << Output("saver.out");
  EXPECT_NE(Output("saver.out").find("DirectX 8"), std::string::npos) << Output("saver.out");
}

TEST_F(WineSaverTest, WithoutASoundDeviceItRunsSilent) {
  // "dsound=" disables DirectSound; the saver must still run its 20 frames and exit with 0.
  auto saver = StartSaver({"/s", "--frames", "20", "--fixed-step"}, "saver.out", "dsound=");
  EXPECT_EQ(DescribeStatus(saver->Wait(kStartSeconds)), "exit 0") << Output("saver.out");
}

}  // namespace
