// PNG round trips, atomic replacement, and damaged or hostile files failing cleanly.
#include "engine/pixels/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/pixels/pixel_image.h"

namespace fs = std::filesystem;

namespace {

// Builds a 5 x 3 image of 15 pixels whose alpha steps by 17, from 0 at pixel 0 to 238 at pixel 14.
// No pixel is opaque, so an RGBA round trip has to keep every alpha byte and the RGB case differs
// from the original at every pixel. The shift binds tighter than |, so alpha is placed before the
// colour bits are merged in.
TPixelImage TestImage() {
  TPixelImage image{5, 3, {}};
  for (uint32_t i = 0; i < 15; ++i) image.Pixels.push_back((i * 17) << 24 | ((i * 0x0B1D07) & 0xFFFFFF));
  return image;
}

std::vector<uint8_t> ReadBytes(const fs::path& Path) {
  std::ifstream file(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream file(Path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

// Stores Value most significant byte first at At..At+3, as PNG stores lengths, sizes and
// checksums; 0x01020304 becomes 01 02 03 04. The caller must leave four bytes of room from At,
// since nothing here checks the size.
void PutBigEndian(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Bytes[At + static_cast<size_t>(i)] = static_cast<uint8_t>(Value >> (24 - 8 * i));
}

// A valid file whose header claims another size (with a correct header checksum).
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> Bytes, uint32_t Width, uint32_t Height) {
  // The offsets assume IHDR is the first chunk: 8 signature bytes, the 4-byte length at 8, the
  // type at 12, then width at 16 and height at 20. The checksum covers the type and the 13 header
  // bytes (17 bytes from offset 12) and sits right after them at 16 + 13 = 29. This keeps the file
  // valid except for the size.
  PutBigEndian(Bytes, 16, Width);
  PutBigEndian(Bytes, 20, Height);
  PutBigEndian(Bytes, 29, static_cast<uint32_t>(crc32(0, Bytes.data() + 12, 17)));
  return Bytes;
}

void PutChunk(std::vector<uint8_t>& File, const char* Type, const std::vector<uint8_t>& Data) {
  // Lays out one chunk: the 4-byte length of the data alone, the 4-byte type, the data, then a
  // checksum over type and data (Data.size() + 4 bytes from offset 4) appended at the end.
  std::vector<uint8_t> chunk(8);
  PutBigEndian(chunk, 0, static_cast<uint32_t>(Data.size()));
  std::copy(Type, Type + 4, chunk.begin() + 4);
  chunk.insert(chunk.end(), Data.begin(), Data.end());
  chunk.resize(chunk.size() + 4);
  PutBigEndian(chunk, chunk.size() - 4,
               static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(Data.size() + 4))));
  File.insert(File.end(), chunk.begin(), chunk.end());
}

// A PNG of the given header fields and unfiltered rows, as another program would write it.
std::vector<uint8_t> ForeignPng(uint32_t Width, uint32_t Height, uint8_t Depth, uint8_t ColourType,
                                const std::vector<std::vector<uint8_t>>& Rows,
                                const std::vector<std::pair<const char*, std::vector<uint8_t>>>& Extra = {}) {
  // The eight-byte PNG signature that readers check first.
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Bytes 10 to 12 stay 0: the standard compression and filter methods, no interlacing.
  std::vector<uint8_t> header(13, 0);
  PutBigEndian(header, 0, Width);
  PutBigEndian(header, 4, Height);
  header[8] = Depth;
  header[9] = ColourType;
  PutChunk(file, "IHDR", header);
  // Extra chunks go between IHDR and IDAT, where PLTE and tRNS have to appear.
  for (const auto& [type, data] : Extra) PutChunk(file, type, data);
  std::vector<uint8_t> raw;
  for (const auto& row : Rows) {
    // Each row starts with filter byte 0, so its bytes follow unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // compressBound gives room for the worst case; compress writes the real size back into
  // packedSize, the vector is cut to it and all rows go into one IDAT chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  return file;
}

// Each test gets its own folder under the test temp directory, named after the test, emptied
// before it runs and removed after, so directory counts see only that test's files.
class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) / (std::string("png_file_") + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const char* Name) const { return (folder_ / Name).string(); }

  fs::path folder_;
};

}  // namespace

TEST_F(PngFile, RoundTripsRgbAndRgba) {
  const TPixelImage image = TestImage();
  const std::string name = PathOf("shot.png");
  TPixelImage back;

  // The third argument selects whether alpha is written; with it, all 15 pixels, alpha included,
  // must come back unchanged.
  ASSERT_EQ(WritePngFile(name, image, true), 0);
  ASSERT_EQ(ReadPngFile(name, back), 0);
  EXPECT_EQ(back.Width, 5);
  EXPECT_EQ(back.Height, 3);
  EXPECT_EQ(back.Pixels, image.Pixels);

  // RGB replaces the file; alpha reads back opaque.
  ASSERT_EQ(WritePngFile(name, image, false), 0);
  ASSERT_EQ(ReadPngFile(name, back), 0);
  ASSERT_EQ(back.Pixels.size(), image.Pixels.size());
  for (size_t i = 0; i < image.Pixels.size(); ++i)
    EXPECT_EQ(back.Pixels[i], image.Pixels[i] | 0xFF000000) << "pixel " << i;
  // Exactly one entry remains after the second write replaced the first: no temporary or backup
  // file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Files made as another writer would make them, decoded into ARGB words. RGB 10, 20, 30 becomes
// 0xFF0A141E. Palette indices 2, 0, 1 pick blue, red and green, and tRNS gives alpha only for
// entries 0 and 1, so green gets 128 and blue stays opaque. The 1-bit grey bits 1, 0, 1 give
// white, black, white. Grey 90 with alpha 200 becomes 0xC85A5A5A.
TEST(PngMemory, ReadsOtherColourTypesIntoArgbWords) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    std::vector<uint32_t> Pixels;
  };
  const Case cases[] = {
      {"rgb", ForeignPng(2, 1, 8, 2, {{10, 20, 30, 40, 50, 60}}), {0xFF0A141E, 0xFF28323C}},
      {"rgba", ForeignPng(1, 1, 8, 6, {{10, 20, 30, 40}}), {0x280A141E}},
      {"palette with transparency",
       ForeignPng(3, 1, 8, 3, {{2, 0, 1}},
                  {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {255, 128}}}),
       {0xFF0000FF, 0xFFFF0000, 0x8000FF00}},
      {"grey 1 bit", ForeignPng(3, 1, 1, 0, {{0b10100000}}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"grey alpha", ForeignPng(1, 1, 8, 4, {{90, 200}}), {0xC85A5A5A}},
  };
  for (const Case& c : cases) {
    TPixelImage image;
    ASSERT_EQ(ReadPngMemory(c.File.data(), c.File.size(), image), 0) << c.Name;
    EXPECT_EQ(image.Pixels, c.Pixels) << c.Name;
  }
}

TEST_F(PngFile, TruncatedFilesFailAndLeaveTheImage) {
  const std::string name = PathOf("whole.png");
  ASSERT_EQ(WritePngFile(name, TestImage(), true), 0);
  const std::vector<uint8_t> bytes = ReadBytes(name);
  const TPixelImage before{1, 1, {0x12345678}};
  // Every strict prefix, from 0 bytes up to one byte short of the file, must fail and must leave
  // the destination exactly as it was. That holds only if no failing read touches the image.
  for (size_t size = 0; size < bytes.size(); ++size) {
    TPixelImage image = before;
    EXPECT_NE(ReadPngMemory(bytes.data(), size, image), 0) << "prefix of " << size << " bytes";
    EXPECT_EQ(image.Pixels, before.Pixels);
  }
  const std::string cut = PathOf("cut.png");
  // The first half of the same file, written to disk, makes ReadPngFile return -2, the code the
  // missing file also gives below.
  WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 2)));
  TPixelImage image;
  EXPECT_EQ(ReadPngFile(cut, image), -2);
}

TEST_F(PngFile, RejectsForeignMissingAndOversizeFiles) {
  const std::string name = PathOf("small.png");
  ASSERT_EQ(WritePngFile(name, TestImage(), true), 0);
  const std::vector<uint8_t> bytes = ReadBytes(name);
  TPixelImage image;

  // A GIF signature and a null pointer with length 0 both give -4, apart from the -2 of damaged or
  // oversize PNG data.
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0};
  EXPECT_EQ(ReadPngMemory(gif.data(), gif.size(), image), -4);
  EXPECT_EQ(ReadPngMemory(nullptr, 0, image), -4);
  EXPECT_EQ(ReadPngFile(PathOf("missing.png"), image), -2);

  // Sizes past the limits are refused before any pixel memory is taken.
  for (auto [width, height] : {std::pair<uint32_t, uint32_t>{20000, 1}, {1, 20000}, {16384, 16384}}) {
    // Each size is patched into a copy of the valid file with a matching header checksum, so only
    // the size is wrong.
    const std::vector<uint8_t> huge = WithHeaderSize(bytes, width, height);
    EXPECT_EQ(ReadPngMemory(huge.data(), huge.size(), image), -2) << width << " x " << height;
  }
  // The same patch within the limits is a well-formed header over too little data.
  const std::vector<uint8_t> taller = WithHeaderSize(bytes, 5, 300);
  EXPECT_EQ(ReadPngMemory(taller.data(), taller.size(), image), -2);
  EXPECT_TRUE(image.Pixels.empty());
}

TEST_F(PngFile, WriteIntoMissingFolderFails) {
  const TPixelImage image{1, 1, {0xFF000000}};
  // -3 reports the failed write, and the folder must stay empty: no partial or temporary file is
  // left behind.
  EXPECT_EQ(WritePngFile(PathOf("no/such/folder.png"), image, false), -3);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);
}
