// SDL events as window messages: numbers, argument packing and virtual keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/sdl_messages.h"

namespace {

// Gives each translation a window with handle 7 whose screen origin is (100, 200). The wheel case
// uses that origin: a mouse at (10, 20) is reported at (110, 220).
std::vector<TWindowMessage> Translate(const SDL_Event& event, bool topLevel = true) {
  TSdlWindowInfo window;
  window.Handle = 7;
  window.TopLevel = topLevel;
  window.ScreenX = 100;
  window.ScreenY = 200;
  std::vector<TWindowMessage> messages;
  TranslateSdlEvent(event, &window, messages);
  return messages;
}

// Besides collecting the message numbers, this checks that every message is addressed to handle 7.
std::vector<uint32_t> Numbers(const std::vector<TWindowMessage>& messages) {
  std::vector<uint32_t> numbers;
  for (const TWindowMessage& message : messages) {
    EXPECT_EQ(message.Window, 7u);
    numbers.push_back(message.Message);
  }
  return numbers;
}

// Only the window part of the event is filled. data1 and data2 carry the new size or position for
// the size and move cases.
SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// The scancode is derived from the keycode, so VirtualKeyOf sees a matching pair. state follows
// the event type: pressed for a key-down, released otherwise.
SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, uint16_t modifiers = 0, bool repeat = false) {
  SDL_Event event = {};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  return event;
}

TEST(WindowMessagesTest, MouseMovesAndButtons) {
  SDL_Event move = {};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = -5;
  move.motion.y = 300;
  // The left and middle masks become MK_LBUTTON | MK_MBUTTON in WParam.
  move.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
  auto moved = Translate(move);
  ASSERT_EQ(Numbers(moved), std::vector<uint32_t>{WM_MOUSEMOVE});
  EXPECT_EQ(moved[0].WParam, MK_LBUTTON | MK_MBUTTON);
  // The coordinates are packed into LParam, and LowWord gives back the x of -5 as a signed value.
  EXPECT_EQ(LowWord(moved[0].LParam), -5);
  EXPECT_EQ(HighWord(moved[0].LParam), 300);

  struct TCase {
    uint8_t Button;
    uint32_t Type;
    std::vector<uint32_t> Expected;
  };
  // Each button and direction maps to its own message. X1 produces no message at all, so it
  // expects an empty list.
  const TCase cases[] = {
      {SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, {WM_LBUTTONDOWN}},
      {SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP, {WM_LBUTTONUP}},
      {SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONDOWN, {WM_RBUTTONDOWN}},
      {SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP, {WM_RBUTTONUP}},
      {SDL_BUTTON_MIDDLE, SDL_MOUSEBUTTONDOWN, {WM_MBUTTONDOWN}},
      {SDL_BUTTON_MIDDLE, SDL_MOUSEBUTTONUP, {WM_MBUTTONUP}},
      {SDL_BUTTON_X1, SDL_MOUSEBUTTONDOWN, {}},
  };
  for (const TCase& c : cases) {
    SDL_Event button = {};
    button.type = c.Type;
    button.button.button = c.Button;
    button.button.state = c.Type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.x = 3;
    button.button.y = 4;
    auto messages = Translate(button);
    EXPECT_EQ(Numbers(messages), c.Expected) << int(c.Button);
    // LParam is checked only when a message came out. It packs the button position (3, 4) with
    // MakeLParam.
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].LParam, MakeLParam(3, 4));
    }
  }
}

TEST(WindowMessagesTest, TheWheelGivesNotchesOf120AtTheScreenPosition) {
  SDL_Event wheel = {};
  wheel.type = SDL_MOUSEWHEEL;
  // Two notches down become -2 × 120 = -240 in the high word of WParam. The position is the
  // window-relative (10, 20) plus the screen origin (100, 200).
  wheel.wheel.y = -2;
  wheel.wheel.mouseX = 10;
  wheel.wheel.mouseY = 20;
  auto messages = Translate(wheel);
  ASSERT_EQ(Numbers(messages), std::vector<uint32_t>{WM_MOUSEWHEEL});
  EXPECT_EQ(HighWord(messages[0].WParam), -240);
  EXPECT_EQ(messages[0].LParam, MakeLParam(110, 220));
  // A flipped wheel reverses the sign: the same -2 gives +240.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(HighWord(Translate(wheel)[0].WParam), 240);
}

TEST(WindowMessagesTest, KeysCarryVirtualKeysAndTheirState) {
  auto down = Translate(KeyEvent(SDL_KEYDOWN, SDLK_q));
  ASSERT_EQ(Numbers(down), std::vector<uint32_t>{WM_KEYDOWN});
  EXPECT_EQ(down[0].WParam, TWParam('Q'));
  // The low 16 bits of LParam hold a repeat count of 1. An auto-repeat adds bit 30, and a release
  // sets both bit 30 and bit 31.
  EXPECT_EQ(down[0].LParam, 1);
  EXPECT_EQ(Translate(KeyEvent(SDL_KEYDOWN, SDLK_q, 0, true))[0].LParam, 1 | 1 << 30)
      << "auto-repeat: the key was down";
  auto up = Translate(KeyEvent(SDL_KEYUP, SDLK_q));
  ASSERT_EQ(Numbers(up), std::vector<uint32_t>{WM_KEYUP});
  EXPECT_EQ(static_cast<uint32_t>(up[0].LParam), 1u | 1u << 30 | 1u << 31);

  // Escape yields a WM_CHAR of 27 straight from the key event, after the WM_KEYDOWN.
  auto escape = Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_EQ(Numbers(escape), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR}));
  EXPECT_EQ(escape[1].WParam, 27u);

  // With left Alt held, F4 comes out as WM_SYSKEYDOWN with bit 29 of LParam set.
  auto altF4 = Translate(KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT));
  ASSERT_EQ(Numbers(altF4), std::vector<uint32_t>{WM_SYSKEYDOWN});
  EXPECT_EQ(altF4[0].WParam, VK::F4);
  EXPECT_NE(altF4[0].LParam & 1 << 29, 0);
}

TEST(WindowMessagesTest, VirtualKeyCodes) {
  struct TCase {
    SDL_Keycode Key;
    SDL_Scancode Scancode;
    uint8_t Expected;
  };
  // Letters and digits map to their upper-case characters. The other keys map to fixed virtual-key
  // numbers, with both Shift and both Ctrl keys folded to one code. A key with no mapping, such as
  // Mute, gives 0.
  const TCase cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_7, SDL_SCANCODE_7, '7'},        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36},   {SDLK_END, SDL_SCANCODE_END, 35},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},   {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46}, {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19}, {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_F1, SDL_SCANCODE_F1, 112},      {SDLK_F2, SDL_SCANCODE_F2, 113},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
      {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},  {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {0x444, SDL_SCANCODE_A, 'A'},  // a Cyrillic layout: the key's position counts
      {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
  };
  // The keycode is printed on a failure so that the case can be found.
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyOf(c.Key, c.Scancode), c.Expected) << c.Key;
}

TEST(WindowMessagesTest, TypedTextBecomesSingleByteCharacters) {
  SDL_Event text = {};
  text.type = SDL_TEXTINPUT;
  // The UTF-8 text is decoded to code points. U+00E9 fits in one byte and is kept as 0xE9. The
  // euro sign lies above 255 and becomes '?'.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "a\xC3\xA9\xE2\x82\xAC");  // a é €
  auto messages = Translate(text);
  ASSERT_EQ(Numbers(messages), (std::vector<uint32_t>{WM_CHAR, WM_CHAR, WM_CHAR}));
  EXPECT_EQ(messages[0].WParam, TWParam('a'));
  EXPECT_EQ(messages[1].WParam, 0xE9u);
  EXPECT_EQ(messages[2].WParam, TWParam('?'));
}

TEST(WindowMessagesTest, WindowEvents) {
  struct TCase {
    SDL_Event Event;
    bool TopLevel;
    std::vector<uint32_t> Messages;
    TWParam FirstWParam;
  };
  // Losing focus sends WM_NCACTIVATE and WM_ACTIVATE before WM_ACTIVATEAPP, all with WParam 0.
  // Gaining focus sends WM_ACTIVATEAPP first, with 1. Whether the window is top-level decides
  // which of hidden or minimised reports the change.
  const TCase cases[] = {
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true,
       {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}, 0},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true,
       {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}, 1},
      {WindowEvent(SDL_WINDOWEVENT_CLOSE), true, {WM_SYSCOMMAND}, SC_CLOSE},
      {WindowEvent(SDL_WINDOWEVENT_SHOWN), true, {WM_SHOWWINDOW}, 1},
      {WindowEvent(SDL_WINDOWEVENT_HIDDEN), false, {WM_SHOWWINDOW}, 0},
      {WindowEvent(SDL_WINDOWEVENT_HIDDEN), true, {}, 0},  // minimised, reported below
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, {WM_SIZE}, SIZE_MINIMIZED},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), false, {}, 0},  // unmapped, reported above
      {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), true, {WM_SIZE}, SIZE_RESTORED},
      {WindowEvent(SDL_WINDOWEVENT_MOVED, 5, 6), true, {WM_MOVE}, 0},
  };
  for (const TCase& c : cases) {
    auto messages = Translate(c.Event, c.TopLevel);
    EXPECT_EQ(Numbers(messages), c.Messages) << int(c.Event.window.event);
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].WParam, c.FirstWParam);
    }
  }
  // The new size is packed with the width in the low word and the height in the high word.
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480))[0].LParam,
            MakeLParam(640, 480));
}

}  // namespace
