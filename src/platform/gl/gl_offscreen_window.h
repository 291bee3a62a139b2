// A hidden GL-capable SDL window for tests, benchmarks and headless runs.
// Without an SDL_VIDEODRIVER setting it asks for SDL's offscreen driver,
// which renders through EGL (llvmpipe) with no display server.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

class TGLOffscreenWindow {
 public:
  // Null, with the reason in error, when no video driver or window is available.
  static std::unique_ptr<TGLOffscreenWindow> Open(int width, int height, std::string& error);
  ~TGLOffscreenWindow();

  SDL_Window* Window() const { return Handle; }

 private:
  explicit TGLOffscreenWindow(SDL_Window* handle) : Handle(handle) {}
  SDL_Window* Handle;
};
