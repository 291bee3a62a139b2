// An X server of the test's own (Xvfb on the first free display) and the windows a
// screen-saver daemon lends, made and handled through a connection of the test.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "child_process.h"

// What XScreenSaver selects on the windows it lends before the saver starts.
constexpr long kDaemonEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | StructureNotifyMask | ExposureMask |
                                  VisibilityChangeMask | FocusChangeMask;

// For programs on the test's server: a session bus address that connects nowhere.
// Without one, libdbus (through SDL) forks dbus-launch to start a bus for the
// display; under AddressSanitizer the fork of the threaded saver hangs in malloc
// and outlives the test, and libdbus leaks on that path.
constexpr const char* kNoSessionBus = "DBUS_SESSION_BUS_ADDRESS=disabled:";

class TXvfbServer {
 public:
  static constexpr unsigned long kBackground = 0xFF00FF;

  // logFile receives the server's own output; size is WIDTHxHEIGHTxDEPTH, of each of
  // the screens.
  explicit TXvfbServer(const std::string& logFile, const std::string& size = "640x480x24", int screens = 1) {
    int ends[2];
    if (pipe(ends) != 0) return;
    std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(ends[1]), "-nolisten", "tcp", "-noreset"};
    for (int screen = 0; screen < screens; ++screen) arguments.insert(arguments.end(), {"-screen", std::to_string(screen), size});
    Server_ = std::make_unique<TChildProcess>(arguments, std::vector<std::string>{}, logFile);
    close(ends[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) == 1) {
      char c = 0;
      if (read(ends[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(ends[0]);
    if (number.empty()) return;
    Name_ = ":" + number;
    // Requests on windows the saver or the test destroyed fail without ending the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display_ = XOpenDisplay(Name_.c_str());
  }
  ~TXvfbServer() {
    if (Display_ != nullptr) XCloseDisplay(Display_);
    if (Server_ && Server_->Running()) {
      Server_->Signal(SIGTERM);
      Server_->Wait(5);
    }
  }
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  bool Ready() const { return Display_ != nullptr; }
  // The DISPLAY value for programs on this server.
  const std::string& Name() const { return Name_; }
  Display* Connection() const { return Display_; }

  // A mapped top-level window on the screen with the daemon's events selected and a
  // magenta background; depth 32 gives it the visual with alpha that XScreenSaver
  // lends when it knows no visual for OpenGL.
  Window MakeWindow(int x, int y, int width, int height, int depth = 0, int screen = 0) {
    XVisualInfo visual{};
    Window window = 0;
    const Window root = RootWindow(Display_, screen);
    if (depth != 0 && XMatchVisualInfo(Display_, screen, depth, TrueColor, &visual)) {
      XSetWindowAttributes attributes{};
      attributes.colormap = XCreateColormap(Display_, root, visual.visual, AllocNone);
      attributes.background_pixel = kBackground;
      window = XCreateWindow(Display_, root, x, y, unsigned(width), unsigned(height), 0, depth, InputOutput,
                             visual.visual, CWColormap | CWBackPixel | CWBorderPixel, &attributes);
    } else {
      window = XCreateSimpleWindow(Display_, root, x, y, unsigned(width), unsigned(height), 0, 0, kBackground);
    }
    XSelectInput(Display_, window, kDaemonEventMask);
    XMapWindow(Display_, window);
    XSync(Display_, False);
    return window;
  }

  // The window's pixels as 0xRRGGBB; empty when it cannot be read.
  std::vector<uint32_t> Pixels(Window window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(Display_, window, &attributes)) return {};
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(Display_, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

 private:
  std::unique_ptr<TChildProcess> Server_;
  std::string Name_;
  Display* Display_ = nullptr;
};

inline std::string WindowIdText(Window window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}
