// Xlib work SDL does not do for windows of other programs: their geometry,
// putting a window of ours inside one, selecting input on a lent window, and an
// error handler under which a window that vanishes is noticed instead of
// ending the process.
#pragma once

#include <cstdint>

#include "platform/window_system.h"

struct SDL_Window;
union SDL_Event;

namespace x11 {

// Replaces Xlib's error handler (which ends the process) by one that records the
// error; call once the X11 video driver is up.
void TrapErrors();
// Whether an error named the window since it was last asked (a vanished window).
bool TakeErrorOn(uint64_t window);

// The X window behind one of SDL's windows; 0 when the driver is not X11.
uint64_t NativeId(SDL_Window* window);
// The window's rectangle in root coordinates through a connection of our own.
bool ForeignWindowRect(uint64_t window, TRect& rect);
// Makes the (still unmapped) SDL window a child of parent at (0, 0).
bool Reparent(SDL_Window* window, uint64_t parent);
// Selects the structure, focus, pointer and key events SDL handles on a window SDL
// did not create; buttons too when no other client holds them.
bool SelectInput(SDL_Window* window);
// The X window a window-manager event (SDL_SYSWMEVENT) reports destroyed, or 0.
uint64_t DestroyedWindow(const SDL_Event& event);
// Closes the connection of our own.
void Close();

}  // namespace x11
