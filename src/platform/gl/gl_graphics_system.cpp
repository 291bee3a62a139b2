// The graphics system on OpenGL.
#include "platform/gl/gl_graphics_system.h"

#include <SDL.h>

#include "platform/gl/gl_graphics_device.h"
#include "platform/gl/gl_texture_format.h"

void PrepareGLWindowAttributes() {
  // Compatibility profile 2.1, because the device draws through fixed-function calls such as
  // glLoadMatrixf and glTexEnvi.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Only adapter 0 exists. Reads the desktop mode of the display holding the window, falling back to
// display 0 when SDL cannot place the window. The bit depth picks the format: 16 bits gives
// R5G6B5, 15 gives X1R5G5B5, and any other depth, such as 24 or 32, gives X8R8G8B8.
TDeviceResult TGLGraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) {
  SDL_DisplayMode display;
  int index = SDL_GetWindowDisplayIndex(Window);
  if (adapter != 0 || SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &display) != 0)
    return TDeviceResult::NotAvailable;
  mode.Width = static_cast<uint32_t>(display.w);
  mode.Height = static_cast<uint32_t>(display.h);
  mode.RefreshRate = static_cast<uint32_t>(display.refresh_rate);
  int bits = SDL_BITSPERPIXEL(display.format);
  mode.Format = bits == 16 ? TDeviceFormat::R5G6B5 : bits == 15 ? TDeviceFormat::X1R5G5B5 : TDeviceFormat::X8R8G8B8;
  return TDeviceResult::Ok;
}

// The adapter format and device type are ignored. Depth-stencil usage accepts D16, D24S8 and
// D24X8. A texture with no usage flags is supported when GLTextureFormat maps it to a nonzero GL
// format. Any other usage or resource kind answers NotAvailable.
TDeviceResult TGLGraphicsSystem::CheckDeviceFormat(uint32_t adapter, TDeviceType, TDeviceFormat, uint32_t usage,
                                                   TResourceKind kind, TDeviceFormat checkFormat) {
  bool supported = false;
  if (adapter != 0) {
    supported = false;
  } else if (usage == DeviceUsage::DepthStencil) {
    supported = checkFormat == TDeviceFormat::D16 || checkFormat == TDeviceFormat::D24S8 ||
                checkFormat == TDeviceFormat::D24X8;
  } else if (usage == 0 && kind == TResourceKind::Texture) {
    supported = GLTextureFormat(checkFormat).Format != 0;
  }
  return supported ? TDeviceResult::Ok : TDeviceResult::NotAvailable;
}

TDeviceResult TGLGraphicsSystem::CreateDevice(uint32_t adapter, TDeviceType, uint32_t,
                                              const TPresentParameters& parameters,
                                              std::unique_ptr<TGraphicsDevice>& device) {
  // Cleared first, so a rejected adapter leaves the caller holding no device, and any previous
  // device is destroyed before Create makes a new context.
  device.reset();
  if (adapter != 0) return TDeviceResult::InvalidCall;
  return TGLGraphicsDevice::Create(Window, parameters, device);
}
