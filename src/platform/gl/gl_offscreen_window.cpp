// A hidden GL-capable SDL window.
#include "platform/gl/gl_offscreen_window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/gl/gl_graphics_system.h"

std::unique_ptr<TGLOffscreenWindow> TGLOffscreenWindow::Open(int width, int height, std::string& error) {
  // An explicit SDL_VIDEODRIVER setting wins. The hint must be set before video init, because that
  // is when SDL picks the driver.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video driver: ") + SDL_GetError();
    return nullptr;
  }
  PrepareGLWindowAttributes();
  SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = std::string("no GL window: ") + SDL_GetError();
    // Balances the init above, so a failed Open leaves SDL's video subsystem as it found it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<TGLOffscreenWindow>(new TGLOffscreenWindow(window));
}

// Each Open that returns a window made one video init, which this releases once the window is
// gone.
TGLOffscreenWindow::~TGLOffscreenWindow() {
  SDL_DestroyWindow(Handle);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
