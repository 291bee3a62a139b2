// Xlib helpers for foreign windows.
#include "platform/sdl/x11_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <iostream>
#include <string>
#include <vector>

namespace x11 {
namespace {

std::vector<XID> gVanishedResources;  // resources errors called gone, not yet taken
unsigned gErrorCount = 0;
Display* gOwnDisplay = nullptr;
Display* gSdlDisplay = nullptr;  // SDL's connection, once a window of SDL was seen
int gGlxFirstError = -1;         // the GLX extension's first error code, -1 without GLX

struct TWatchedSize {
  XID Window;
  int32_t Width, Height;
  bool Changed;
};
std::vector<TWatchedSize> gWatchedSizes;

// GLX's errors for a missing drawable, counted from the extension's first error
// (GLXBadDrawable, GLXBadCurrentWindow and GLXBadWindow of the GLX protocol).
constexpr int kGlxBadDrawable = 2, kGlxBadCurrentWindow = 5, kGlxBadWindow = 12;

// Whether the error says that a window (or GL drawing into it) is gone; a refused
// request (BadAccess, BadMatch) leaves the window in place.
bool SaysGone(int code) {
  if (code == BadWindow || code == BadDrawable) return true;
  if (gGlxFirstError < 0) return false;
  const int glx = code - gGlxFirstError;
  return glx == kGlxBadDrawable || glx == kGlxBadCurrentWindow || glx == kGlxBadWindow;
}

void NoteVanished(XID resource) {
  if (gVanishedResources.size() >= 64) gVanishedResources.erase(gVanishedResources.begin());
  gVanishedResources.push_back(resource);
}

int OnXError(Display* display, XErrorEvent* error) {
  ++gErrorCount;
  const bool gone = SaysGone(error->error_code);
  if (gone) NoteVanished(error->resourceid);
  // A vanished window and a refused input selection are expected; tell of a few others.
  static int reported = 0;
  if (!gone && error->error_code != BadAccess && reported++ < 3) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::cerr << "rcssaver: X error on 0x" << std::hex << error->resourceid << std::dec << ": "
              << text << '\n';
  }
  return 0;
}

bool X11Info(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  gSdlDisplay = display;
  return true;
}

// Runs a request and reports whether it drew no error. Its errors are the caller's
// to handle: they are not left for TakeVanished.
template <typename Request>
bool Succeeds(Display* display, Request request) {
  XSync(display, False);
  const unsigned before = gErrorCount;
  const size_t recorded = gVanishedResources.size();
  request();
  XSync(display, False);
  if (gVanishedResources.size() > recorded) gVanishedResources.resize(recorded);
  return gErrorCount == before;
}

bool OpenOwnDisplay() {
  if (gOwnDisplay == nullptr) gOwnDisplay = XOpenDisplay(nullptr);
  return gOwnDisplay != nullptr;
}

// Takes the structure events of the followed windows from our own connection:
// new sizes of the watched ones, and destructions.
void ReadOwnEvents() {
  if (gOwnDisplay == nullptr) return;
  while (XPending(gOwnDisplay) > 0) {
    XEvent event;
    XNextEvent(gOwnDisplay, &event);
    if (event.type == DestroyNotify) {
      NoteVanished(event.xdestroywindow.window);
      continue;
    }
    if (event.type != ConfigureNotify) continue;
    for (TWatchedSize& watched : gWatchedSizes) {
      if (watched.Window != event.xconfigure.window) continue;
      watched.Changed = watched.Changed || watched.Width != event.xconfigure.width ||
                        watched.Height != event.xconfigure.height;
      watched.Width = event.xconfigure.width;
      watched.Height = event.xconfigure.height;
    }
  }
}

// Follows the window's structure on our own connection (any number of clients may).
bool Follow(uint64_t window) {
  return OpenOwnDisplay() && Succeeds(gOwnDisplay, [&] { XSelectInput(gOwnDisplay, window, StructureNotifyMask); });
}

}  // namespace

void TrapErrors() {
  XSetErrorHandler(OnXError);
  // Extension error codes are the same on every connection to a server.
  int opcode = 0, firstEvent = 0, firstError = 0;
  if (OpenOwnDisplay() && XQueryExtension(gOwnDisplay, "GLX", &opcode, &firstEvent, &firstError))
    gGlxFirstError = firstError;
}

void SettleErrors() {
  if (gSdlDisplay != nullptr) XSync(gSdlDisplay, False);
}

bool TakeVanished(uint64_t window) {
  ReadOwnEvents();
  bool found = false;
  for (size_t i = gVanishedResources.size(); i-- > 0;) {
    if (gVanishedResources[i] != window) continue;
    gVanishedResources.erase(gVanishedResources.begin() + static_cast<std::ptrdiff_t>(i));
    found = true;
  }
  return found;
}

bool ScreenOfWindow(uint64_t window, std::string& display, int32_t& screen, int32_t& screens) {
  Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) return false;
  // Xlib's own handler would end the process on a window that is not there.
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XWindowAttributes attributes;
  const bool found = XGetWindowAttributes(connection, window, &attributes) != 0;
  XSetErrorHandler(previous);
  if (found) {
    screen = XScreenNumberOfScreen(attributes.screen);
    screens = ScreenCount(connection);
    // "host:display.screen": the screen after the display number takes the window's.
    display = DisplayString(connection);
    const size_t colon = display.rfind(':');
    if (const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon); dot != std::string::npos)
      display.erase(dot);
    display += "." + std::to_string(screen);
  }
  XCloseDisplay(connection);
  return found;
}

uint64_t NativeId(SDL_Window* window) {
  Display* display;
  Window xwindow;
  return X11Info(window, display, xwindow) ? xwindow : 0;
}

bool ForeignWindowRect(uint64_t window, TRect& rect) {
  if (!OpenOwnDisplay()) return false;
  XWindowAttributes attributes;
  if (!Succeeds(gOwnDisplay, [&] { XGetWindowAttributes(gOwnDisplay, window, &attributes); }))
    return false;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(gOwnDisplay, window, attributes.root, 0, 0, &x, &y, &child);
  rect = {x, y, x + attributes.width, y + attributes.height};
  return true;
}

bool Reparent(SDL_Window* window, uint64_t parent) {
  Display* display;
  Window xwindow;
  if (!X11Info(window, display, xwindow)) return false;
  return Succeeds(display, [&] { XReparentWindow(display, xwindow, parent, 0, 0); });
}

bool WatchSize(uint64_t window) {
  if (!Follow(window)) return false;
  gWatchedSizes.push_back({window, 0, 0, false});
  return true;
}

void WatchDestruction(uint64_t window) {
  if (OpenOwnDisplay() && !Follow(window)) NoteVanished(window);
}

bool TakeNewSize(uint64_t window, int32_t& width, int32_t& height) {
  ReadOwnEvents();
  for (TWatchedSize& watched : gWatchedSizes) {
    if (watched.Window != window || !watched.Changed) continue;
    watched.Changed = false;
    width = watched.Width;
    height = watched.Height;
    return true;
  }
  return false;
}

bool WhileHeld(SDL_Window* window, const std::function<void()>& action) {
  Display* display;
  Window xwindow;
  if (!X11Info(window, display, xwindow)) return false;
  XGrabServer(display);
  XWindowAttributes attributes;
  const bool there = Succeeds(display, [&] { XGetWindowAttributes(display, xwindow, &attributes); });
  if (there) action();
  XUngrabServer(display);
  XFlush(display);
  return there;
}

uint64_t DestroyedWindow(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return 0;
  const XEvent& xevent = event.syswm.msg->msg.x11.event;
  return xevent.type == DestroyNotify ? xevent.xdestroywindow.window : 0;
}

void Close() {
  if (gOwnDisplay != nullptr) XCloseDisplay(gOwnDisplay);
  gOwnDisplay = nullptr;
  gWatchedSizes.clear();
}

}  // namespace x11
