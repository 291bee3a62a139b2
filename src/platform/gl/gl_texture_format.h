// Texture formats as OpenGL uploads them straight from the device's pixel
// layout (little-endian words, alpha or X in the top bits).
#pragma once

#include <SDL_opengl.h>

#include "platform/graphics_device.h"

struct TGLTextureFormat {
  GLint InternalFormat = 0;
  GLenum Format = 0;  // 0: the format has no GL texture form
  GLenum Type = 0;
};

TGLTextureFormat GLTextureFormat(TDeviceFormat format);
