// The PNG container as both PNG codecs see it before decoding: the signature
// and the walk over the chunks to the end chunk.
#pragma once

#include <cstddef>
#include <cstdint>

struct TPixelImage;

inline constexpr size_t kPngSignatureBytes = 8;

bool HasPngSignature(const uint8_t* Data, size_t Size);
// Decoders stop reading once they have every row, so a file cut after its image
// data would pass; walking the chunk lengths up to the end chunk catches that.
bool PngChunksRunToEnd(const uint8_t* Data, size_t Size);
// A size a PNG can hold (within the readers' limits) that matches the image's pixels.
bool PngCanHold(const TPixelImage& Image);
