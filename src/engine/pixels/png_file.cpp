// PNG reading and writing through libpng's simplified interface, which catches libpng's
// errors itself (no longjmp crosses our frames) and converts every PNG variant.
#include "engine/pixels/png_file.h"

#include <png.h>

#include <vector>

#include "basics/assertion.h"
#include "basics/data_stream.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_container.h"

int ReadPngMemory(const void* Data, size_t Size, TPixelImage& Image) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  if (!HasPngSignature(bytes, Size)) return kStatusBadSignature;
  if (!PngChunksRunToEnd(bytes, Size)) return kStatusReadFailed;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, Data, Size) == 0) return kStatusReadFailed;
  if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide ||
      static_cast<int64_t>(png.width) * png.height > kMaxPngPixels) {
    png_image_free(&png);
    return kStatusReadFailed;
  }
  png.format = PNG_FORMAT_BGRA;  // the byte order of the intermediate words
  std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
  // finish_read releases the libpng state whatever the outcome.
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) return kStatusReadFailed;
  Image.Width = static_cast<int32_t>(png.width);
  Image.Height = static_cast<int32_t>(png.height);
  Image.Pixels = std::move(pixels);
  return kStatusOk;
}

int WritePng(TDStream& Stream, const TPixelImage& Image, bool KeepAlpha) {
  RC_ASSERT(PngCanHold(Image), "WritePng: image size does not match its pixels");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(Image.Width);
  png.height = static_cast<png_uint_32>(Image.Height);
  const void* pixels = Image.Pixels.data();
  std::vector<uint8_t> rgb;
  if (KeepAlpha) {
    png.format = PNG_FORMAT_BGRA;
  } else {
    // R8G8B8 packs each word as the bytes B, G, R: libpng's BGR layout.
    png.format = PNG_FORMAT_BGR;
    rgb.resize(Image.Pixels.size() * 3);
    PackPixels(pixel_format::R8G8B8, static_cast<int32_t>(Image.Pixels.size()), Image.Pixels.data(),
               rgb.data());
    pixels = rgb.data();
  }
  std::vector<uint8_t> encoded(PNG_IMAGE_PNG_SIZE_MAX(png));
  size_t size = encoded.size();
  if (png_image_write_to_memory(&png, encoded.data(), &size, 0, pixels, 0, nullptr) == 0)
    return kStatusWriteFailed;
  return Stream.Write(encoded.data(), static_cast<int32_t>(size));
}
