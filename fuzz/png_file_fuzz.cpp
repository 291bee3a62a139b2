// Feeds arbitrary bytes to the PNG reader: it must answer with a status, never crash.
#include <cstddef>
#include <cstdint>

#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPixelImage image;
  if (ReadPngMemory(data, size, image) == 0 &&
      image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
    __builtin_trap();
  return 0;
}
