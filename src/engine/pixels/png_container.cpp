// The PNG container checks and the file reader and writer both codecs share.
#include "engine/pixels/png_container.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"

namespace {

// Each chunk wraps its data in a 4-byte length, a 4-byte type and a 4-byte checksum, so a chunk of
// length L takes L + 12 bytes.
constexpr size_t kChunkOverhead = 12;  // length, type, checksum

// Even stored without compression an accepted image needs no more than this.
constexpr uintmax_t kMaxPngFileBytes = static_cast<uintmax_t>(kMaxPngPixels) * 8;

// Reads a 4-byte big-endian value, the order PNG stores chunk lengths in: bytes 00 00 00 0D give
// 13.
uint32_t BigEndian32(const uint8_t* Bytes) {
  return uint32_t{Bytes[0]} << 24 | uint32_t{Bytes[1]} << 16 | uint32_t{Bytes[2]} << 8 | Bytes[3];
}

}  // namespace

bool HasPngSignature(const uint8_t* Data, size_t Size) {
  static constexpr uint8_t kSignature[kPngSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return Data != nullptr && Size >= kPngSignatureBytes && std::equal(kSignature, kSignature + kPngSignatureBytes, Data);
}

// Callers check the signature first, which guarantees Size >= kPngSignatureBytes, so Size - at
// cannot wrap. The length check keeps at from ever passing Size. Example: an IHDR chunk of length
// 13 at offset 8 moves at to 8 + 12 + 13 = 33. Checksums are not verified, and bytes after the end
// chunk are accepted.
bool PngChunksRunToEnd(const uint8_t* Data, size_t Size) {
  size_t at = kPngSignatureBytes;
  while (Size - at >= kChunkOverhead) {
    const uint32_t length = BigEndian32(Data + at);
    if (length > Size - at - kChunkOverhead) return false;
    if (std::equal(Data + at + 4, Data + at + 8, "IEND")) return true;
    at += kChunkOverhead + length;
  }
  return false;
}

bool PngCanHold(const TPixelImage& Image) {
  return Image.Width > 0 && Image.Height > 0 && Image.Width <= kMaxPngSide && Image.Height <= kMaxPngSide &&
         Image.Pixels.size() == static_cast<size_t>(Image.Width) * static_cast<size_t>(Image.Height);
}

// A file larger than kMaxPngFileBytes is refused before anything is allocated. A file that shrinks
// after its size was taken makes the read fail. An empty file reaches ReadPngMemory and fails its
// signature check.
int ReadPngFile(const std::string& FileName, TPixelImage& Image) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(FileName, error);
  if (error || size > kMaxPngFileBytes) return kStatusReadFailed;
  std::vector<char> bytes(static_cast<size_t>(size));
  std::ifstream file(FileName, std::ios::binary);
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return kStatusReadFailed;
  return ReadPngMemory(bytes.data(), bytes.size(), Image);
}

// The lambda writes into whatever stream WriteFileAtomically supplies and hands back WritePng's
// status.
int WritePngFile(const std::string& FileName, const TPixelImage& Image, bool KeepAlpha) {
  return WriteFileAtomically(FileName, [&](TDStream& Stream) { return WritePng(Stream, Image, KeepAlpha); });
}
