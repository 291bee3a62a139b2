// PNG reading and writing through the single-file stb codecs, for the Windows
// build, which has no libpng: the same checks and limits as the libpng reader,
// and every PNG variant converted to 8-bit channels with alpha.
#include "engine/pixels/png_file.h"

#include <vector>

#include "basics/assertion.h"
#include "basics/data_stream.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_container.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image then refuses any side above kMaxPngSide on its own, in line with the checks in
// ReadPngMemory.
#define STBI_MAX_DIMENSIONS kMaxPngSide
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// The stb_image_write output callback. Context is the vector being filled, and appending keeps the
// output whole whether the encoder calls this once or several times.
void AppendBytes(void* Context, void* Data, int Size) {
  auto* out = static_cast<std::vector<uint8_t>*>(Context);
  out->insert(out->end(), static_cast<uint8_t*>(Data), static_cast<uint8_t*>(Data) + Size);
}

}  // namespace

int ReadPngMemory(const void* Data, size_t Size, TPixelImage& Image) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  if (!HasPngSignature(bytes, Size)) return kStatusBadSignature;
  // stb takes the length as an int, so anything above INT32_MAX is refused rather than truncated.
  if (!PngChunksRunToEnd(bytes, Size) || Size > static_cast<size_t>(INT32_MAX)) return kStatusReadFailed;
  const int length = static_cast<int>(Size);
  int width = 0, height = 0, channels = 0;
  // stbi_info_from_memory reads only the header, so these limits reject a huge image before any
  // pixel memory is allocated.
  if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0 || width <= 0 || height <= 0 ||
      width > kMaxPngSide || height > kMaxPngSide || int64_t{width} * height > kMaxPngPixels)
    return kStatusReadFailed;
  // Asking for 4 channels makes stb return R, G, B, A bytes for every colour type, with opaque
  // alpha where the file has none.
  uint8_t* rgba = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
  if (rgba == nullptr) return kStatusReadFailed;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = rgba + i * 4;
    // Repacks to A<<24 | R<<16 | G<<8 | B, which lies in memory as B, G, R, A. Example: bytes 10
    // 20 30 FF become 0xFF102030.
    pixels[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  stbi_image_free(rgba);
  Image.Width = width;
  Image.Height = height;
  // Image is assigned only here, so every failure above leaves it untouched.
  Image.Pixels = std::move(pixels);
  return kStatusOk;
}

int WritePng(TDStream& Stream, const TPixelImage& Image, bool KeepAlpha) {
  RC_ASSERT(PngCanHold(Image), "WritePng: image size does not match its pixels");
  const int channels = KeepAlpha ? 4 : 3;
  std::vector<uint8_t> bytes(Image.Pixels.size() * channels);
  uint8_t* out = bytes.data();
  // This is the reverse of the reader's packing: 0xFF102030 yields 10 20 30, then FF when alpha is
  // kept.
  for (const uint32_t word : Image.Pixels) {
    *out++ = static_cast<uint8_t>(word >> 16);
    *out++ = static_cast<uint8_t>(word >> 8);
    *out++ = static_cast<uint8_t>(word);
    if (KeepAlpha) *out++ = static_cast<uint8_t>(word >> 24);
  }
  std::vector<uint8_t> encoded;
  // The row stride is Width * channels bytes. With sides up to kMaxPngSide this is at most 65536,
  // well within an int.
  if (stbi_write_png_to_func(AppendBytes, &encoded, Image.Width, Image.Height, channels, bytes.data(),
                             Image.Width * channels) == 0)
    return kStatusWriteFailed;
  return Stream.Write(encoded.data(), static_cast<int32_t>(encoded.size()));
}
