// Xlib work SDL does not do for windows of other programs: their geometry and size
// changes, putting a window of ours inside one and holding it in place, and an
// error handler under which a window that vanishes is noticed instead of
// ending the process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_system.h"

struct SDL_Window;
union SDL_Event;

namespace x11 {

// Replaces Xlib's error handler (which ends the process) by one that records the
// error; call once the X11 video driver is up.
void TrapErrors();
// Waits for the replies to every request SDL has sent on its connection (as seen
// through its windows), so that their errors reach the handler of TrapErrors now:
// SDL puts Xlib's own handler, which ends the process, back when its video ends.
void SettleErrors();
// Whether the window is gone since it was last asked: an error said so (BadWindow,
// BadDrawable, or GLX's errors for a missing drawable), or its destruction came
// through WatchDestruction. Errors of the requests made here, which report their
// own failure, do not count.
bool TakeVanished(uint64_t window);
// Follows the window on a connection of our own, so that its destruction is seen
// even when SDL could not select its events (another client holds the button
// events of a lent window, and an X request selecting them fails whole).
void WatchDestruction(uint64_t window);

// Through a connection of its own to the DISPLAY's server: the display name whose
// default screen is the window's screen, that screen's number and the number of
// screens. False when there is no server or no such window.
bool ScreenOfWindow(uint64_t window, std::string& display, int32_t& screen, int32_t& screens);

// The X window behind one of SDL's windows; 0 when the driver is not X11.
uint64_t NativeId(SDL_Window* window);
// The window's rectangle in root coordinates through a connection of our own.
bool ForeignWindowRect(uint64_t window, TRect& rect);
// Makes the (still unmapped) SDL window a child of parent at (0, 0).
bool Reparent(SDL_Window* window, uint64_t parent);
// Asks for the window's size changes, which TakeNewSize then reports.
bool WatchSize(uint64_t window);
// The watched window's latest size when it changed since it was last asked.
bool TakeNewSize(uint64_t window, int32_t& width, int32_t& height);
// Runs action while the X server serves SDL's connection alone (a server grab) and
// only when the window is there at the grab, so that no other program can destroy
// the window meanwhile; reports whether the window was there.
bool WhileHeld(SDL_Window* window, const std::function<void()>& action);
// The X window a window-manager event (SDL_SYSWMEVENT) reports destroyed, or 0.
uint64_t DestroyedWindow(const SDL_Event& event);
// Closes the connection of our own.
void Close();

}  // namespace x11
