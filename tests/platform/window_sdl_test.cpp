// The SDL window system on SDL's offscreen driver (set by the test's environment):
// OpenGL windows, the message queue, termination signals and the instance claim.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <csignal>

#include "platform/sdl/sdl_window_system.h"

namespace {

// A global, because the window procedure is a plain function. Each test clears it before
// recording.
std::vector<TWindowMessage> gSeen;

TLResult RecordingProc(TWindowSystem& system, TWindowHandle window, uint32_t message,
                       TWParam wParam, TLParam lParam) {
  gSeen.push_back({window, message, wParam, lParam});
  // Passing every message on to DefWindowProc keeps the default handling, such as a close
  // destroying the window.
  return system.DefWindowProc(window, message, wParam, lParam);
}

TWindowParams Params(TWindowKind kind, const char* what) {
  TWindowParams params;
  params.Kind = kind;
  // The class name doubles as the instance claim name, which FindRunning looks up below. The pid
  // keeps concurrent runs apart.
  params.ClassName = std::string("window_sdl_test.") + what + "." + std::to_string(getpid());
  params.Rect = {0, 0, 320, 200};
  params.Proc = RecordingProc;
  return params;
}

// Discards what window creation queued, so that later checks see only the events pushed by the
// test.
void Drain(TWindowSystem& system) {
  TWindowMessage message;
  while (system.PeekMessage(message)) {
  }
}

TEST(WindowSdlTest, MakesOpenGLWindowsAndHandsOutTheirMessages) {
  TSdlWindowSystem system;
  TRect desktop = system.DesktopRect();
  EXPECT_GT(desktop.Width(), 0);
  TWindowHandle window = system.CreateAppWindow(Params(TWindowKind::Plain, "queue"));
  ASSERT_NE(window, 0u);
  SDL_Window* native = system.GetSdlWindow(window);
  ASSERT_NE(native, nullptr);
  // The window must be created with SDL's OpenGL flag.
  EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL, 0u);
  int width = 0, height = 0;
  SDL_GetWindowSize(native, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  Drain(system);

  // Three mouse moves in a row arrive as the last one; a key follows.
  for (int x : {1, 2, 3}) {
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(native);
    move.motion.x = x;
    SDL_PushEvent(&move);
  }
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(native);
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_e;
  SDL_PushEvent(&key);
  // The quit is posted before any peeking, yet it must still come after the pushed events.
  system.PostQuitMessage(3);

  TWindowMessage message;
  ASSERT_TRUE(system.PeekMessage(message));
  EXPECT_EQ(message.Message, WM_MOUSEMOVE);
  EXPECT_EQ(message.Window, window);
  // The three moves were merged into the last, so x is 3.
  EXPECT_EQ(LowWord(message.LParam), 3);
  ASSERT_TRUE(system.PeekMessage(message));
  EXPECT_EQ(message.Message, WM_KEYDOWN);
  EXPECT_EQ(message.WParam, TWParam('E'));
  ASSERT_TRUE(system.PeekMessage(message));
  EXPECT_EQ(message.Message, WM_QUIT) << "the quit message comes once the queue is empty";
  // The exit code given to PostQuitMessage comes back in WParam, and after the quit the queue is
  // empty.
  EXPECT_EQ(message.WParam, 3u);
  EXPECT_FALSE(system.PeekMessage(message));
}

TEST(WindowSdlTest, ATerminationSignalClosesTheWindowLikeTheUser) {
  TSdlWindowSystem system;
  TWindowHandle window = system.CreateAppWindow(Params(TWindowKind::Popup, "signal"));
  ASSERT_NE(window, 0u);
  Drain(system);
  gSeen.clear();
  // Input waiting in the queue does not hold the close back.
  for (SDL_Keycode key : {SDLK_a, SDLK_b, SDLK_c}) {
    SDL_Event press = {};
    press.type = SDL_KEYDOWN;
    press.key.windowID = SDL_GetWindowID(system.GetSdlWindow(window));
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = key;
    SDL_PushEvent(&press);
  }
  TWindowMessage message;
  ASSERT_TRUE(system.PeekMessage(message));
  // Only one of the three key-downs is taken; two stay queued.
  ASSERT_EQ(message.Message, WM_KEYDOWN) << "the others wait in the queue";
  // After SIGTERM, the next PeekMessage returns WM_CLOSE ahead of the two waiting key-downs.
  std::raise(SIGTERM);
  ASSERT_TRUE(system.PeekMessage(message));
  EXPECT_EQ(message.Message, WM_CLOSE);
  system.DispatchMessage(message);
  // The recording procedure saw WM_CLOSE and then the WM_DESTROY that DefWindowProc caused.
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[1].Message, WM_DESTROY) << "the default procedure destroyed the window";
  EXPECT_FALSE(system.WindowExists(window));
  EXPECT_NE(system.GetSdlWindow(window), nullptr) << "kept for devices until the end";
}

TEST(WindowSdlTest, ASecondInstanceGetsNoWindowAndActivatesTheFirst) {
  TSdlWindowSystem first;
  TWindowParams params = Params(TWindowKind::Plain, "instance");
  TWindowHandle window = first.CreateAppWindow(params);
  ASSERT_NE(window, 0u);
  Drain(first);

  TSdlWindowSystem second;
  // The second system finds the first by class name, and true asks it to activate.
  EXPECT_TRUE(second.FindRunning(params.ClassName, true));
  testing::internal::CaptureStderr();
  // A second instance gets handle 0. The captured stderr is thrown away so its message does not
  // clutter the output.
  EXPECT_EQ(second.CreateAppWindow(params), 0u);
  testing::internal::GetCapturedStderr();

  TWindowMessage message;
  // The first instance receives WM_ACTIVATE_RUNNING addressed to its own window.
  ASSERT_TRUE(first.PeekMessage(message));
  EXPECT_EQ(message.Window, window);
  EXPECT_EQ(message.Message, WM_ACTIVATE_RUNNING);
  EXPECT_EQ(message.WParam, 0u);
  EXPECT_EQ(message.LParam, 513);
}

TEST(WindowSdlTest, WindowsOfOtherProgramsNeedX11) {
  TSdlWindowSystem system;
  TRect rect;
  // Under the offscreen driver there is no X11: reading a foreign window's rectangle fails, and an
  // embedded window under a foreign parent fails with a message on stderr.
  EXPECT_FALSE(system.ForeignWindowRect(0x1234, rect));
  TWindowParams params = Params(TWindowKind::Embedded, "embedded");
  params.Parent = 0x1234;
  testing::internal::CaptureStderr();
  EXPECT_EQ(system.CreateAppWindow(params), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open the window"),
            std::string::npos);
}

}  // namespace
