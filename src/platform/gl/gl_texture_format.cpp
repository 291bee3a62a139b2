// Texture formats as OpenGL uploads them.
#include "platform/gl/gl_texture_format.h"

#include <cstring>

// Each device format maps to the internal format, pixel format and component type that a texture
// upload takes for its bytes. For example, A8R8G8B8 words hold bytes B, G, R, A in memory, so they
// upload as GL_BGRA with unsigned bytes.
TGLTextureFormat GLTextureFormat(TDeviceFormat format) {
  switch (format) {
    case TDeviceFormat::A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case TDeviceFormat::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    case TDeviceFormat::R8G8B8: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    case TDeviceFormat::R5G6B5: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // The layout is the same as A1R5G5B5, but the internal format has no alpha, so the top bit is
    // dropped.
    case TDeviceFormat::X1R5G5B5: return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case TDeviceFormat::A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case TDeviceFormat::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case TDeviceFormat::X4R4G4B4: return {GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case TDeviceFormat::A8: return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
    case TDeviceFormat::L8: return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case TDeviceFormat::A8L8: return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    // The all-zero result covers formats such as P8, D24S8 or V8U8; its Format of 0 marks them as
    // having no texture form.
    default: return {};
  }
}

GLint WideInternalFormat(GLint internalFormat) {
  switch (internalFormat) {
    case GL_RGB5:
    case GL_RGB4: return GL_RGB8;
    case GL_RGB5_A1:
    case GL_RGBA4: return GL_RGBA8;
    default: return internalFormat;
  }
}

// This is a substring search, so any renderer string that contains one of these names counts; a
// null string gives false.
bool IsSoftwareRenderer(const char* renderer) {
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
    if (std::strstr(renderer, name)) return true;
  return false;
}
