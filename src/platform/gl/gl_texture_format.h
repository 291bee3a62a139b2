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

// The 8-bit-per-channel internal format of the same base format for the packed
// 16-bit ones (a software rasteriser unpacks those on every texel it samples;
// the upload converts once and the sampled values stay the same); the others
// as they are.
GLint WideInternalFormat(GLint internalFormat);

// Whether GL_RENDERER names a driver that rasterises on the CPU.
bool IsSoftwareRenderer(const char* renderer);
