// SDL events as window messages: Win32 numbers, wParam/lParam packing and
// Windows virtual-key codes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_system.h"

union SDL_Event;

// What the translation needs to know of the window an event belongs to.
struct TSdlWindowInfo {
  TWindowHandle Handle = 0;
  // A top-level window reports minimising as hiding; a window inside another
  // window is really hidden when it is unmapped, and never minimised.
  bool TopLevel = true;
  int32_t ScreenX = 0, ScreenY = 0;  // the client area's origin on the screen
};

// The Windows virtual-key code of a key (by its meaning in the current layout,
// else by its position), or 0 for keys without one.
uint8_t VirtualKeyOf(int32_t sdlKeycode, int32_t sdlScancode);

// Appends the messages the event stands for (none for most events). window is
// the event's window, or null for events of no window of ours.
void TranslateSdlEvent(const SDL_Event& event, const TSdlWindowInfo* window,
                       std::vector<TWindowMessage>& messages);
