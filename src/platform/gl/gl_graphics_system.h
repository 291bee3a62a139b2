// The graphics system on OpenGL: display mode and format queries for one SDL
// window, and creation of the GL device that draws into it.
#pragma once

#include "platform/graphics_device.h"

struct SDL_Window;

// GL attributes for windows the device will draw into (GL 2.1 compatibility,
// double buffer, 24-bit depth, 8-bit stencil). Call before SDL_CreateWindow:
// on X11 the window's visual fixes its framebuffer.
void PrepareGLWindowAttributes();

class TGLGraphicsSystem : public TGraphicsSystem {
 public:
  // The window (SDL_WINDOW_OPENGL) stays the caller's and outlives the system.
  explicit TGLGraphicsSystem(SDL_Window* window) : Window(window) {}

  TDeviceResult GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) override;
  TDeviceResult CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType, TDeviceFormat adapterFormat,
                                  uint32_t usage, TResourceKind kind, TDeviceFormat checkFormat) override;
  TDeviceResult CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                             const TPresentParameters& parameters, std::unique_ptr<TGraphicsDevice>& device) override;

 private:
  SDL_Window* Window;
};
