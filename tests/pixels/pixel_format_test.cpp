// Pixel format sizes, exact unpack/pack values, lossless round trips and conversions.
#include "engine/pixels/pixel_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace pf = pixel_format;

namespace {

std::vector<uint8_t> Pack(int32_t Code, uint32_t Word) {
  // The eight bytes start as 0xEE, so any byte the format does not write shows up as 0xEE after
  // trimming to BytesPerPixel. A zero-size format yields an empty vector.
  std::vector<uint8_t> bytes(8, 0xEE);
  PackPixels(Code, 1, &Word, bytes.data());
  bytes.resize(static_cast<size_t>(BytesPerPixel(Code)));
  return bytes;
}

uint32_t Unpack(int32_t Code, std::vector<uint8_t> Bytes, const uint32_t* Palette = nullptr) {
  // 0xDEADBEEF marks a word the format never wrote.
  uint32_t word = 0xDEADBEEF;
  UnpackPixels(Code, 1, Bytes.data(), Palette, &word);
  return word;
}

}  // namespace

TEST(PixelFormat, BytesPerPixel) {
  const std::array<std::pair<int32_t, int32_t>, 12> cases = {{
      {pf::None, 0}, {pf::R8G8B8, 3}, {pf::A8R8G8B8, 4}, {pf::R5G6B5, 2}, {pf::A8, 1},
      {pf::A4L4, 1}, {pf::L6V5U5, 2}, {pf::D24X4S4, 4}, {pf::B8G8R8, 3}, {pf::A8B8G8R8, 4},
      {30, 0}, {-1, 0},
  }};
  // Codes outside the known formats, here 30 and −1, report zero bytes.
  for (auto [code, bytes] : cases) EXPECT_EQ(BytesPerPixel(code), bytes) << "code " << code;
}

TEST(PixelFormat, UnpacksExactValues) {
  struct Case {
    int32_t Code;
    std::vector<uint8_t> Bytes;
    uint32_t Word;  // A R G B from the high byte down
  };
  // Worked example: the R5G6B5 bytes {0x10, 0x84} read little-endian as 0x8410, giving 5-bit red
  // 16, 6-bit green 32 and blue 16. Widening by repeating high bits gives 16<<3 | 16>>2 = 0x84 and
  // 32<<2 | 32>>4 = 0x82. A4R4G4B4 0x8F40 splits into 8, F, 4, 0, and each nibble is doubled to
  // 0x88, 0xFF, 0x44, 0x00.
  const Case cases[] = {
      {pf::R8G8B8, {10, 20, 30}, 0x000A141E},  // red is the first byte
      {pf::B8G8R8, {10, 20, 30}, 0x001E140A},
      {pf::A8B8G8R8, {10, 20, 30, 40}, 0x280A141E},
      {pf::X8R8G8B8, {1, 2, 3, 4}, 0x04030201},
      {pf::R5G6B5, {0xFF, 0xFF}, 0x00FFFFFF},
      {pf::R5G6B5, {0x10, 0x84}, 0x00848284},  // 16, 32, 16 widened
      {pf::X1R5G5B5, {0x10, 0x42}, 0x00848484},
      {pf::A1R5G5B5, {0x00, 0x80}, 0xFF000000},
      {pf::A4R4G4B4, {0x40, 0x8F}, 0x88FF4400},
      {pf::A8, {77}, 0x4D4D4D4D},
      {pf::L8, {200}, 0xC8C8C8C8},
      {pf::A8L8, {0x12, 0x80}, 0x80121212},
      {pf::A4L4, {0xA7}, 0x0A070707},  // nibbles are not widened
      {pf::V8U8, {0x12, 0x34}, 0x00003412},
      {pf::D16, {0x00, 0x80}, 0x80808080},  // 32768 of 65535 -> 128
      {pf::D16, {0xFF, 0xFF}, 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(Unpack(c.Code, c.Bytes), c.Word) << "code " << c.Code;
}

TEST(PixelFormat, PacksExactValues) {
  struct Case {
    int32_t Code;
    uint32_t Word;
    std::vector<uint8_t> Bytes;
  };
  // The packed bytes come from the expectations below: L8 and A8 both store the rounded mean of
  // red, green and blue, ignoring alpha, so 10, 20, 32 averages 20.67 and becomes 21. R5G6B5 drops
  // low bits: 128>>3 = 16 and 128>>2 = 32. D16 scales the same mean to 16 bits.
  const Case cases[] = {
      {pf::R8G8B8, 0x000A141E, {30, 20, 10}},  // written blue first
      {pf::B8G8R8, 0x000A141E, {10, 20, 30}},
      {pf::A8B8G8R8, 0x280A141E, {10, 20, 30, 40}},
      {pf::A8R8G8B8, 0x04030201, {1, 2, 3, 4}},
      {pf::R5G6B5, 0x00FFFFFF, {0xFF, 0xFF}},
      {pf::R5G6B5, 0xFF808080, {0x10, 0x84}},  // 128 -> 16, 32, 16
      {pf::X1R5G5B5, 0x00808080, {0x10, 0x42}},
      {pf::A1R5G5B5, 0x01000000, {0x00, 0x80}},  // any alpha sets bit 15
      {pf::A1R5G5B5, 0x00FFFFFF, {0xFF, 0x7F}},
      {pf::A4R4G4B4, 0x80FF4000, {0x40, 0x8F}},
      {pf::L8, 0x000A141F, {20}},  // (10 + 20 + 31) / 3 = 20.33
      {pf::A8, 0x000A1420, {21}},  // 20.67 rounds up
      {pf::A8L8, 0x9C0A1420, {21, 0x9C}},
      {pf::A4L4, 0x0A070707, {0xA0}},  // 7 of 255 is 0 of 15
      {pf::A4L4, 0xFFFFFFFF, {0xFF}},  // alpha * 16 wraps
      {pf::V8U8, 0x12345678, {0x78, 0x56}},
      {pf::D16, 0x00010000, {86, 0}},  // 1/3/255 * 65535 = 85.67
      {pf::D16, 0x00FFFFFF, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pack(c.Code, c.Word), c.Bytes) << "code " << c.Code;
}

// Every one- and two-byte value of these formats survives unpacking and packing.
TEST(PixelFormat, SmallLosslessFormatsRoundTripEveryValue) {
  for (int32_t code : {pf::R5G6B5, pf::X1R5G5B5, pf::A1R5G5B5, pf::A4R4G4B4, pf::X4R4G4B4,
                       pf::A8, pf::L8, pf::A8L8, pf::V8U8}) {
    const int32_t bytes = BytesPerPixel(code);
    // One- and two-byte formats give 256 or 65 536 values. Each v is copied in as its own bytes,
    // so every bit pattern appears once.
    const int32_t count = 1 << (8 * bytes);
    std::vector<uint8_t> source(static_cast<size_t>(count * bytes));
    for (int32_t v = 0; v < count; ++v)
      std::memcpy(&source[static_cast<size_t>(v * bytes)], &v, static_cast<size_t>(bytes));
    std::vector<uint32_t> words(static_cast<size_t>(count));
    std::vector<uint8_t> packed(source.size());
    UnpackPixels(code, count, source.data(), nullptr, words.data());
    PackPixels(code, count, words.data(), packed.data());
    EXPECT_EQ(packed, source) << "code " << code;
  }
}

TEST(PixelFormat, WordFormatsRoundTrip) {
  const std::vector<uint32_t> words = {0x00000000, 0xFFFFFFFF, 0x12345678, 0x80FF017F};
  // The 32-bit formats must keep every word exactly. 0x80FF017F puts set high bits in separate
  // bytes.
  for (int32_t code : {pf::A8R8G8B8, pf::X8R8G8B8, pf::X8L8V8U8, pf::Q8W8V8U8, pf::A8B8G8R8}) {
    std::vector<uint8_t> packed(words.size() * 4);
    std::vector<uint32_t> back(words.size());
    PackPixels(code, 4, words.data(), packed.data());
    UnpackPixels(code, 4, packed.data(), nullptr, back.data());
    EXPECT_EQ(back, words) << "code " << code;
  }
}

TEST(PixelFormat, PaletteFormatsReadTheirEntries) {
  std::array<uint32_t, 256> palette{};
  palette[3] = 0x11223344;
  EXPECT_EQ(Unpack(pf::P8, {3}, palette.data()), 0x11223344u);
  // Red, green and blue come from palette entry 3, and the palette's own alpha, 0x11, is replaced
  // by the pixel's 0x80.
  EXPECT_EQ(Unpack(pf::A8P8, {3, 0x80}, palette.data()), 0x80223344u);  // alpha from the pixel
  // Without a palette the index reads as an opaque grey level.
  EXPECT_EQ(Unpack(pf::P8, {7}), 0xFF070707u);
  EXPECT_EQ(Unpack(pf::A8P8, {7, 0x40}), 0x40070707u);
}

TEST(PixelFormat, FormatsWithoutRulesWriteNothing) {
  const int32_t codes[] = {pf::None, pf::L6V5U5, pf::V16U16, pf::D32, pf::D24S8, 30};
  for (int32_t code : codes) {
    // These codes leave the output untouched on both paths: Unpack returns the sentinel and Pack
    // leaves all four bytes at 9.
    EXPECT_EQ(Unpack(code, {1, 2, 3, 4}), 0xDEADBEEFu) << "code " << code;
    uint32_t word = 0x12345678;
    std::array<uint8_t, 4> bytes = {9, 9, 9, 9};
    PackPixels(code, 1, &word, bytes.data());
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{9, 9, 9, 9})) << "code " << code;
  }
  // Palette formats cannot be packed.
  EXPECT_EQ(Pack(pf::P8, 0xFFFFFFFF), std::vector<uint8_t>{0xEE});
}

TEST(PixelFormat, ConvertPixels) {
  // Equal codes copy the bytes.
  std::vector<uint8_t> source(64), copy(64, 0);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
  // Sixteen four-byte pixels are the 64 source bytes.
  ConvertPixels(pf::A8R8G8B8, pf::A8R8G8B8, 16, source.data(), nullptr, copy.data());
  EXPECT_EQ(copy, source);

  // R8G8B8 reads red first and B8G8R8 writes red first: the bytes pass unchanged.
  std::vector<uint8_t> reversed(63);
  // Twenty-one three-byte pixels fill the 63-byte output exactly.
  ConvertPixels(pf::R8G8B8, pf::B8G8R8, 21, source.data(), nullptr, reversed.data());
  EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), source.begin()));

  // A run longer than any internal buffer converts like pixel-by-pixel unpacking.
  const int32_t count = 1500;
  std::vector<uint16_t> wide(count);
  // Steps of 43 spread 1500 values up to 64 457, covering most of the 16-bit range without
  // wrapping.
  for (int32_t i = 0; i < count; ++i) wide[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 43);
  std::vector<uint32_t> converted(count), expected(count);
  ConvertPixels(pf::R5G6B5, pf::A8R8G8B8, count, wide.data(), nullptr, converted.data());
  for (int32_t i = 0; i < count; ++i)
    UnpackPixels(pf::R5G6B5, 1, &wide[static_cast<size_t>(i)], nullptr, &expected[static_cast<size_t>(i)]);
  // The converted words equal the raw unpacked words, so packing to A8R8G8B8 on this path stores
  // each word unchanged.
  EXPECT_EQ(converted, expected);

  // A source format that cannot be unpacked converts to zero words.
  std::vector<uint32_t> zeros(4, 0xDEADBEEF);
  // Unlike UnpackPixels alone, which leaves its output untouched for D32, the conversion
  // overwrites the 0xDEADBEEF fill with zeros.
  ConvertPixels(pf::D32, pf::A8R8G8B8, 4, source.data(), nullptr, zeros.data());
  EXPECT_EQ(zeros, std::vector<uint32_t>(4, 0));
}
