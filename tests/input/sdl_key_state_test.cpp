// SDL's keyboard and mouse-button state as virtual-key state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/sdl_key_state.h"

namespace {

TEST(SdlKeyState, KeysAndButtonsBecomeVirtualKeyCodes) {
  // The key map comes with the video system.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  uint8_t scancodes[SDL_NUM_SCANCODES] = {};
  for (SDL_Scancode down : {SDL_SCANCODE_A, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_PAGEUP,
                            SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_F2})
    scancodes[down] = 1;
  uint8_t keys[256];
  std::memset(keys, 0x55, sizeof keys);
  VirtualKeyState(scancodes, SDL_NUM_SCANCODES, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK, keys);
  std::vector<int> down;
  for (int key = 0; key < 256; ++key) {
    if (keys[key] == 0x80) down.push_back(key);
    EXPECT_TRUE(keys[key] == 0 || keys[key] == 0x80) << key;
  }
  // Left button, middle button, Shift, Control, Page Up, A, F2, left Shift, right Control, "[".
  EXPECT_EQ(down, (std::vector<int>{1, 4, 16, 17, 33, 65, 113, 160, 163, 219}));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
