// What every window system shares: the default window procedure, and the message
// queue behind PeekMessage.
#include <gtest/gtest.h>

#include <tuple>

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

// A held key: X repeats it faster than a reader that takes one message a frame. The
// repeats wait as one key-down and one character, counted in their repeat count;
// the first press, other keys and anything between stay as they were.
TEST(WindowSystemTest, TheQueueCountsAHeldKeysRepeatsInTheOneWaiting) {
  const TLParam press = KeyLParam(false, false, false), repeat = KeyLParam(false, true, false);
  const TLParam release = KeyLParam(false, true, true), altRepeat = KeyLParam(true, true, false);
  TWindowMessageQueue queue;
  auto type = [&](uint32_t message, TWParam key, TLParam lParam, TWParam character = 0) {
    queue.PostInput({1, message, key, lParam});
    if (character != 0) queue.PostInput({1, WM_CHAR, character, 1});
  };
  type(WM_KEYDOWN, VK::Back, press, 8);
  for (int i = 0; i < 30; ++i) type(WM_KEYDOWN, VK::Back, repeat, 8);
  type(WM_KEYUP, VK::Back, release);
  for (int i = 0; i < 3; ++i) type(WM_KEYDOWN, 'A', repeat, 'a');
  for (int i = 0; i < 3; ++i) type(WM_KEYDOWN, VK::Left, repeat);  // no character
  type(WM_KEYDOWN, 'A', repeat, 'A');  // another key came between: a repeat of its own
  type(WM_KEYDOWN, 'A', repeat, 'A');
  type(WM_SYSKEYDOWN, 'A', altRepeat);  // with Alt: a message of another kind
  queue.PostInput({1, WM_MOUSEMOVE, 0, 0});
  type(WM_SYSKEYDOWN, 'A', altRepeat);
  queue.PostInput({2, WM_KEYDOWN, 'A', altRepeat});  // another window's
  std::vector<std::tuple<uint32_t, TWParam, int>> taken;
  TWindowMessage message;
  while (queue.Take(message)) taken.emplace_back(message.Message, message.WParam, int(message.LParam & 0xFFFF));
  EXPECT_EQ(taken, (std::vector<std::tuple<uint32_t, TWParam, int>>{
                       {WM_KEYDOWN, VK::Back, 1}, {WM_CHAR, 8, 1}, {WM_KEYDOWN, VK::Back, 30},
                       {WM_CHAR, 8, 30}, {WM_KEYUP, VK::Back, 1}, {WM_KEYDOWN, 'A', 3},
                       {WM_CHAR, 'a', 3}, {WM_KEYDOWN, VK::Left, 3}, {WM_KEYDOWN, 'A', 2},
                       {WM_CHAR, 'A', 2}, {WM_SYSKEYDOWN, 'A', 1}, {WM_MOUSEMOVE, 0, 0},
                       {WM_SYSKEYDOWN, 'A', 1}, {WM_KEYDOWN, 'A', 1}}));

  // The count stops at its largest value.
  for (int i = 0; i < 70000; ++i) type(WM_KEYDOWN, VK::Back, repeat, 8);
  ASSERT_EQ(queue.Size(), 2u);
  ASSERT_TRUE(queue.Take(message));
  EXPECT_EQ(message.LParam, repeat | 0xFFFF) << "the other bits stay";
}

}  // namespace
