// Engine pixel format codes, their sizes, and conversions of pixel runs through the
// 32-bit intermediate form: one word per pixel with B in byte 0, G in byte 1, R in
// byte 2 and A in byte 3 (A8R8G8B8 in memory).
#pragma once

#include <cstdint>

#include "basics/numeric.h"

// Codes 1..27 follow the device surface formats of the same names; 28 and 29 exist only
// in the engine. The codes are stored in image and texture resources.
namespace pixel_format {
enum : int32_t {
  None = 0,
  R8G8B8,
  A8R8G8B8,
  X8R8G8B8,
  R5G6B5,
  X1R5G5B5,
  A1R5G5B5,
  A4R4G4B4,
  A8,
  X4R4G4B4,
  A8P8,
  P8,
  L8,
  A8L8,
  A4L4,
  V8U8,
  L6V5U5,
  X8L8V8U8,
  Q8W8V8U8,
  V16U16,
  W11V11U10,
  D16Lockable,
  D32,
  D15S1,
  D24S8,
  D16,
  D24X8,
  D24X4S4,
  B8G8R8,    // three bytes, the reverse of R8G8B8
  A8B8G8R8,  // four bytes R, G, B, A in memory order
  Count
};
}  // namespace pixel_format

// Bytes per pixel of a format code; 0 for None and for unknown codes.
inline int32_t BytesPerPixel(int32_t Code) { return PixelFormatBytes(Code); }

// Converts Count pixels of format Code at Src into intermediate words at Dst. Palette
// (256 intermediate words) is read by A8P8 and P8 only; when it is null those formats
// read their index as an opaque grey level. Formats without an unpacking rule leave Dst
// unwritten.
void UnpackPixels(int32_t Code, int32_t Count, const void* Src, const uint32_t* Palette,
                  uint32_t* Dst);

// Converts Count intermediate words at Src into format Code at Dst. Formats without a
// packing rule write nothing.
void PackPixels(int32_t Code, int32_t Count, const uint32_t* Src, void* Dst);

// Equal codes copy Count pixels byte for byte; otherwise the pixels go through the
// intermediate form (words the source format cannot unpack pack as zero).
void ConvertPixels(int32_t SrcCode, int32_t DstCode, int32_t Count, const void* Src,
                   const uint32_t* Palette, void* Dst);
