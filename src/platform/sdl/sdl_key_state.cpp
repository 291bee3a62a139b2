// Virtual-key state from SDL's scancode state.
#include "platform/sdl/sdl_key_state.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_messages.h"

namespace {

// The side-specific code of a modifier key, or 0.
uint8_t SideKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return VK::LShift;
    case SDL_SCANCODE_RSHIFT: return VK::RShift;
    case SDL_SCANCODE_LCTRL: return VK::LControl;
    case SDL_SCANCODE_RCTRL: return VK::RControl;
    case SDL_SCANCODE_LALT: return VK::LMenu;
    case SDL_SCANCODE_RALT: return VK::RMenu;
    default: return 0;
  }
}

}  // namespace

// Clears all 256 entries first, so only keys and buttons found down below read as down. A null
// scancodes with count 0 skips the loop and leaves only mouse buttons; KeyStateNow passes that
// before video starts.
void VirtualKeyState(const uint8_t* scancodes, int count, uint32_t buttons, uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  constexpr uint8_t kDown = 0x80;
  for (int scancode = 0; scancode < count; ++scancode) {
    if (scancodes[scancode] == 0) continue;
    const auto code = static_cast<SDL_Scancode>(scancode);
    // The layout's keycode decides the code, so a left Shift sets the common Shift code here and
    // LShift on the next line.
    if (uint8_t key = VirtualKeyOf(SDL_GetKeyFromScancode(code), scancode); key != 0) keys[key] = kDown;
    if (uint8_t side = SideKey(scancode); side != 0) keys[side] = kDown;
  }
  // Codes 1, 2 and 4 are the left, right and middle mouse buttons; no other button is reported.
  if (buttons & SDL_BUTTON_LMASK) keys[1] = kDown;
  if (buttons & SDL_BUTTON_RMASK) keys[2] = kDown;
  if (buttons & SDL_BUTTON_MMASK) keys[4] = kDown;
}
