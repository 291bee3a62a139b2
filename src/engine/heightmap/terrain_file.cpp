// Reading and writing terrain files, and the height map's file operations.
#include "engine/heightmap/terrain_file.h"

#include <cstring>

#include "basics/assertion.h"
#include "basics/atomic_file.h"
#include "basics/byte_order.h"
#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"

namespace {

// Compared byte for byte against the first four header bytes; there is no terminating zero.
constexpr char kMagic[4] = {'M', 'A', 'P', ':'};
// Written by WriteTerrainFile; the reader only rejects a version of zero, not other values.
constexpr uint16_t kVersion = 2;
constexpr uint16_t kBytesPerCell = 4;

// Little-endian: the bytes {0x00, 0x01} give 256.
uint16_t LoadLE16(const uint8_t* Bytes) { return uint16_t(Bytes[0] | Bytes[1] << 8); }

void StoreLE16(uint8_t* Bytes, uint16_t Value) {
  Bytes[0] = uint8_t(Value);
  Bytes[1] = uint8_t(Value >> 8);
}

// A side is valid only as a power of two from 1 to 4096, the same rule IsGridSize applies to the
// map.
bool IsTerrainSide(int32_t Side) { return IsGridSize(Side, kMaxTerrainSide); }

}  // namespace

// The header is checked first, so a bad magic gives kStatusBadSignature before the sizes are
// looked at. Words are decoded into a local vector, and Image is assigned only at the end, so any
// failure leaves it unchanged.
int ReadTerrainFile(TDStream& Stream, TTerrainImage& Image) {
  uint8_t header[kTerrainHeaderBytes];
  if (Stream.Read(header, kTerrainHeaderBytes) != kStatusOk) return kStatusReadFailed;
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || LoadLE16(header + 4) == 0 ||
      LoadLE16(header + 6) == 0)
    return kStatusBadSignature;
  const int32_t width = LoadLE16(header + 16), depth = LoadLE16(header + 18);
  if (!IsTerrainSide(width) || !IsTerrainSide(depth)) return kStatusReadFailed;
  // At most 4096 * 4096 * 4 = 67108864 bytes, which fits both this and the int32 passed to Read.
  const uint32_t byteCount = uint32_t(width) * uint32_t(depth) * 4;
  // Checking what remains before allocating means a truncated file fails without a buffer of the
  // full size being created.
  if (Stream.Remaining() < byteCount) return kStatusReadFailed;
  std::vector<uint8_t> bytes(byteCount);
  if (Stream.Read(bytes.data(), int32_t(byteCount)) != kStatusOk) return kStatusReadFailed;
  std::vector<uint32_t> words(size_t(width) * size_t(depth));
  for (size_t i = 0; i < words.size(); ++i) words[i] = LoadLE32(&bytes[i * 4]);
  Image = {width, depth, std::move(words)};
  return kStatusOk;
}

// An EInOutError thrown while opening or reading is reported as kStatusReadFailed instead of
// propagating.
int ReadTerrainFile(const std::string& FileName, TTerrainImage& Image) {
  try {
    TFileDStream stream(FileName, kOpenRead);
    return ReadTerrainFile(stream, Image);
  } catch (const EInOutError&) {
    return kStatusReadFailed;
  }
}

// The header starts zeroed, so the reserved bytes are written as zero. Width and Depth are stored
// in 16 bits each. A failed header write returns its status without the words being written.
int WriteTerrainFile(TDStream& Stream, const TTerrainImage& Image) {
  uint8_t header[kTerrainHeaderBytes] = {};
  std::memcpy(header, kMagic, sizeof kMagic);
  StoreLE16(header + 4, kVersion);
  StoreLE16(header + 6, kBytesPerCell);
  StoreLE16(header + 16, uint16_t(Image.Width));
  StoreLE16(header + 18, uint16_t(Image.Depth));
  if (int status = Stream.Write(header, kTerrainHeaderBytes); status != kStatusOk) return status;
  std::vector<uint8_t> bytes(Image.Words.size() * 4);
  for (size_t i = 0; i < Image.Words.size(); ++i) StoreLE32(&bytes[i * 4], Image.Words[i]);
  return Stream.Write(bytes.data(), int32_t(bytes.size()));
}

// The map is touched only after a whole successful read, which is what makes a false result leave
// it as it was.
bool THCNMap::LoadFromFile(const std::string& FileName) {
  TTerrainImage image;
  if (ReadTerrainFile(FileName, image) != kStatusOk) return false;
  LoadFromImage(image);
  return true;
}

// The image is built before the write starts, and the callback's status decides the result.
bool THCNMap::SaveToFile(const std::string& FileName) const {
  const TTerrainImage image = ToImage();
  return WriteFileAtomically(FileName, [&](TDStream& stream) { return WriteTerrainFile(stream, image); }) ==
         kStatusOk;
}

// Create, which clears every cell, runs only when the size differs, and it keeps the current
// CellSize. With an unchanged size the cells keep their shadow heights, since SetBaseColor
// replaces only bits 8-31. MapWords and LitMap both start as the file's words.
void THCNMap::LoadFromImage(const TTerrainImage& Image) {
  RC_ASSERT(Image.Words.size() == size_t(Image.Width) * size_t(Image.Depth),
            "THCNMap.LoadFromImage: word count does not match the size");
  if (Image.Width != Width || Image.Depth != Depth) Create(Image.Width, Image.Depth, CellSize);
  MapWords = Image.Words;
  LitMap = Image.Words;
  for (size_t i = 0; i < Cells.size(); ++i) Cells[i].SetBaseColor(Image.Words[i] & map_word::kColorMask);
}

// Heights come from MapWords and colours from each cell's base colour, so the colour bits held in
// MapWords are not saved.
TTerrainImage THCNMap::ToImage() const {
  TTerrainImage image{Width, Depth, std::vector<uint32_t>(MapWords.size())};
  for (size_t i = 0; i < MapWords.size(); ++i)
    image.Words[i] = (MapWords[i] & ~map_word::kColorMask) | Cells[i].BaseColor();
  return image;
}
