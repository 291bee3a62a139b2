// PNG files to and from intermediate-form images (screenshots, map previews, frame
// comparisons). Results are the stream status codes: kStatusOk, kStatusReadFailed
// (damaged, truncated or too large), kStatusWriteFailed, kStatusBadSignature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TDStream;
struct TPixelImage;

// Largest side and pixel count a reader accepts, so that a damaged header cannot make
// it allocate without bound.
inline constexpr int32_t kMaxPngSide = 16384;
inline constexpr int64_t kMaxPngPixels = int64_t{1} << 26;

// Any PNG colour type and depth comes out as 8-bit channels with alpha (opaque where the
// file has none). A file must run whole to its end chunk. Image changes only on success.
int ReadPngMemory(const void* Data, size_t Size, TPixelImage& Image);
int ReadPngFile(const std::string& FileName, TPixelImage& Image);

// Writes an 8-bit RGB file, or RGBA when KeepAlpha is set, into the stream.
int WritePng(TDStream& Stream, const TPixelImage& Image, bool KeepAlpha);
// The same into a file, replacing any old file only once the new one is complete.
int WritePngFile(const std::string& FileName, const TPixelImage& Image, bool KeepAlpha);
