// Xlib helpers for foreign windows.
#include "platform/sdl/x11_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <iostream>
#include <vector>

namespace x11 {
namespace {

std::vector<XID> gFailedResources;  // resources named by errors not yet taken
unsigned gErrorCount = 0;
Display* gOwnDisplay = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (gFailedResources.size() >= 64) gFailedResources.erase(gFailedResources.begin());
  gFailedResources.push_back(error->resourceid);
  ++gErrorCount;
  // A vanished window and a refused input selection are expected; tell of a few others.
  static int reported = 0;
  bool expected = error->error_code == BadWindow || error->error_code == BadDrawable ||
                  error->error_code == BadAccess;
  if (!expected && reported++ < 3) {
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
  return true;
}

// Runs a request and reports whether it drew no error.
template <typename Request>
bool Succeeds(Display* display, Request request) {
  XSync(display, False);
  unsigned before = gErrorCount;
  request();
  XSync(display, False);
  return gErrorCount == before;
}

}  // namespace

void TrapErrors() { XSetErrorHandler(OnXError); }

bool TakeErrorOn(uint64_t window) {
  bool found = false;
  for (size_t i = gFailedResources.size(); i-- > 0;) {
    if (gFailedResources[i] != window) continue;
    gFailedResources.erase(gFailedResources.begin() + static_cast<std::ptrdiff_t>(i));
    found = true;
  }
  return found;
}

uint64_t NativeId(SDL_Window* window) {
  Display* display;
  Window xwindow;
  return X11Info(window, display, xwindow) ? xwindow : 0;
}

bool ForeignWindowRect(uint64_t window, TRect& rect) {
  if (gOwnDisplay == nullptr) gOwnDisplay = XOpenDisplay(nullptr);
  if (gOwnDisplay == nullptr) return false;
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

bool SelectInput(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (!X11Info(window, display, xwindow)) return false;
  const long common = StructureNotifyMask | ExposureMask | FocusChangeMask | PointerMotionMask |
                      EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                      PropertyChangeMask;
  // Only one client may select button presses on a window.
  if (Succeeds(display, [&] {
        XSelectInput(display, xwindow, common | ButtonPressMask | ButtonReleaseMask);
      }))
    return true;
  return Succeeds(display, [&] { XSelectInput(display, xwindow, common); });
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
}

}  // namespace x11
