// What every window system shares: the default window procedure, and the message
// queue behind PeekMessage.
#include <gtest/gtest.h>

#include "platform/fake/fake_window_system.h"
#include "platform/window_message_queue.h"

namespace {

std::vector<uint32_t> gSeen;

TLResult RecordingProc(TWindowSystem& system, TWindowHandle window, uint32_t message,
                       TWParam wParam, TLParam lParam) {
  gSeen.push_back(message);
  return system.DefWindowProc(window, message, wParam, lParam);
}

TWindowHandle RecordedWindow(TFakeWindowSystem& system) {
  TWindowParams params;
  params.Proc = RecordingProc;
  TWindowHandle window = system.CreateAppWindow(params);
  gSeen.clear();
  return window;
}

TEST(WindowSystemTest, AltF4ClosesThroughTheSystemMenuAndDestroysTheWindow) {
  TFakeWindowSystem system;
  TWindowHandle window = RecordedWindow(system);
  system.SendMessage(window, WM_SYSKEYDOWN, VK::F4, KeyLParam(true, false, false));
  EXPECT_EQ(gSeen, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(system.WindowExists(window));
}

TEST(WindowSystemTest, F4WithoutAltAndOtherCommandsDoNothing) {
  TFakeWindowSystem system;
  TWindowHandle window = RecordedWindow(system);
  system.SendMessage(window, WM_KEYDOWN, VK::F4, KeyLParam(false, false, false));
  system.SendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  system.SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(gSeen, (std::vector<uint32_t>{WM_KEYDOWN, WM_SYSCOMMAND, WM_SYSCOMMAND}));
  EXPECT_TRUE(system.WindowExists(window));
}

TEST(WindowSystemTest, TheQueueMergesConsecutiveMovesAndQuitsLast) {
  TWindowMessageQueue queue;
  queue.PostQuit(4);
  for (uint32_t message : {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_KEYDOWN, WM_MOUSEMOVE})
    queue.PostInput({1, message, 0, static_cast<TLParam>(queue.Size())});
  queue.PostInput({2, WM_MOUSEMOVE, 0, 9});  // another window's move stays
  std::vector<std::pair<uint32_t, TLParam>> taken;
  TWindowMessage message;
  while (queue.Take(message)) taken.emplace_back(message.Message, message.LParam);
  EXPECT_EQ(taken, (std::vector<std::pair<uint32_t, TLParam>>{
                       {WM_MOUSEMOVE, 1}, {WM_KEYDOWN, 1}, {WM_MOUSEMOVE, 2},
                       {WM_MOUSEMOVE, 9}, {WM_QUIT, 0}}));
  EXPECT_FALSE(queue.Take(message)) << "the quit message is handed out once";
}

}  // namespace
