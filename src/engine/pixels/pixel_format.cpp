// Pixel format sizes and the unpack/pack loops, one tight loop per format.
#include "engine/pixels/pixel_format.h"

#include <array>
#include <bit>
#include <cstring>

#include "basics/assertion.h"
#include "math/color.h"

// The memcpy cases copy words as bytes, and the intermediate form is defined by byte positions;
// the two agree only on a little-endian host.
static_assert(std::endian::native == std::endian::little,
              "intermediate words are read as little-endian bytes");

namespace {

// No channel is masked here, so every caller passes values below 256.
constexpr uint32_t Word(uint32_t A, uint32_t R, uint32_t G, uint32_t B) {
  return A << 24 | R << 16 | G << 8 | B;
}
constexpr uint32_t Alpha(uint32_t W) { return W >> 24; }
constexpr uint32_t Red(uint32_t W) { return W >> 16 & 0xFF; }
constexpr uint32_t Green(uint32_t W) { return W >> 8 & 0xFF; }
constexpr uint32_t Blue(uint32_t W) { return W & 0xFF; }

// Widens an n-bit channel to 8 bits: Trunc(X / (2^n - 1) * 255 + 0.5). The exact
// quotient never lies on a half, so integer arithmetic gives the same result.
template <int Bits>
constexpr std::array<uint8_t, (1u << Bits)> MakeWidenTable() {
  constexpr uint32_t M = (1u << Bits) - 1;
  std::array<uint8_t, (1u << Bits)> table{};
  // Example with Bits 5 (M 31): x 16 gives (8160 + 31) / 62 = 132, which is 131.61 rounded.
  for (uint32_t x = 0; x <= M; ++x) table[x] = static_cast<uint8_t>((2 * x * 255 + M) / (2 * M));
  return table;
}
template <int Bits>
constexpr std::array<uint8_t, (1u << Bits)> kWiden = MakeWidenTable<Bits>();
template <int Bits>
constexpr uint32_t Widen(uint32_t X) { return kWiden<Bits>[X]; }

// Narrows an 8-bit channel to n bits: Trunc(V * (2^n - 1) / 255 + 0.5).
template <int Bits>
constexpr std::array<uint8_t, 256> MakeNarrowTable() {
  constexpr uint32_t M = (1u << Bits) - 1;
  std::array<uint8_t, 256> table{};
  // Example with Bits 5: v 200 gives (12400 + 255) / 510 = 24, which is 24.31 rounded.
  for (uint32_t v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>((2 * v * M + 255) / 510);
  return table;
}
template <int Bits>
constexpr std::array<uint8_t, 256> kNarrow = MakeNarrowTable<Bits>();
template <int Bits>
constexpr uint32_t Narrow(uint32_t V) { return kNarrow<Bits>[V]; }

// Trunc((R + G + B) / 3 + 0.5).
constexpr uint32_t Grey(uint32_t W) { return (2 * (Red(W) + Green(W) + Blue(W)) + 3) / 6; }

constexpr std::array<uint32_t, 256> MakeGreyPalette() {
  std::array<uint32_t, 256> palette{};
  // This palette is used when none is given: index i unpacks as opaque grey, with alpha 255 and R
  // = G = B = i.
  for (uint32_t i = 0; i < 256; ++i) palette[i] = Word(255, i, i, i);
  return palette;
}
constexpr std::array<uint32_t, 256> kGreyPalette = MakeGreyPalette();

template <typename ToWord>
void Unpack8(int32_t Count, const uint8_t* Src, uint32_t* Dst, ToWord Convert) {
  for (int32_t i = 0; i < Count; ++i) Dst[i] = Convert(uint32_t{Src[i]});
}

template <typename ToWord>
void Unpack16(int32_t Count, const uint8_t* Src, uint32_t* Dst, ToWord Convert) {
  // Each 16-bit pixel is assembled little-endian from two bytes, so Src needs no alignment.
  for (int32_t i = 0; i < Count; ++i, Src += 2) Dst[i] = Convert(uint32_t{Src[0]} | uint32_t{Src[1]} << 8);
}

template <typename FromWord>
void Pack8(int32_t Count, const uint32_t* Src, uint8_t* Dst, FromWord Convert) {
  for (int32_t i = 0; i < Count; ++i) Dst[i] = static_cast<uint8_t>(Convert(Src[i]));
}

template <typename FromWord>
void Pack16(int32_t Count, const uint32_t* Src, uint8_t* Dst, FromWord Convert) {
  for (int32_t i = 0; i < Count; ++i, Dst += 2) {
    uint32_t w = Convert(Src[i]);
    // The low byte goes first, the order Unpack16 reads.
    Dst[0] = static_cast<uint8_t>(w);
    Dst[1] = static_cast<uint8_t>(w >> 8);
  }
}

// Writes the three colour bytes of each word in the order given by the shifts.
template <int First, int Second, int Third>
void Pack24(int32_t Count, const uint32_t* Src, uint8_t* Dst) {
  for (int32_t i = 0; i < Count; ++i, Dst += 3) {
    // With <0, 8, 16> the bytes go out as B, G, R; with <16, 8, 0> they go out as R, G, B.
    Dst[0] = static_cast<uint8_t>(Src[i] >> First);
    Dst[1] = static_cast<uint8_t>(Src[i] >> Second);
    Dst[2] = static_cast<uint8_t>(Src[i] >> Third);
  }
}

}  // namespace

void UnpackPixels(int32_t Code, int32_t Count, const void* Src, const uint32_t* Palette,
                  uint32_t* Dst) {
  // A non-positive Count returns before the null check, so an empty run may pass null pointers.
  if (Count <= 0) return;
  RC_ASSERT(Src != nullptr && Dst != nullptr, "UnpackPixels: Src or Dst is nil");
  const auto* s = static_cast<const uint8_t*>(Src);
  const uint32_t* palette = Palette != nullptr ? Palette : kGreyPalette.data();
  using namespace pixel_format;
  switch (Code) {
    case R8G8B8:
      for (int32_t i = 0; i < Count; ++i, s += 3) Dst[i] = Word(0, s[0], s[1], s[2]);
      break;
    case A8R8G8B8:
    case X8R8G8B8:
    case X8L8V8U8:
    case Q8W8V8U8:
      // These four-byte formats are taken word for word, without reinterpreting their channels.
      std::memcpy(Dst, s, static_cast<size_t>(Count) * 4);
      break;
    case R5G6B5:
      Unpack16(Count, s, Dst, [](uint32_t w) {
        // Example: 0xF800 gives R Widen<5>(31) = 255, with G, B and alpha 0.
        return Word(0, Widen<5>(w >> 11), Widen<6>(w >> 5 & 63), Widen<5>(w & 31));
      });
      break;
    case X1R5G5B5:
    case A1R5G5B5:
      Unpack16(Count, s, Dst, [](uint32_t w) {
        // The top bit alone becomes alpha, 255 or 0, for the X1 form as well as the A1 form.
        return Word(w & 0x8000 ? 255 : 0, Widen<5>(w >> 10 & 31), Widen<5>(w >> 5 & 31),
                    Widen<5>(w & 31));
      });
      break;
    case A4R4G4B4:
    case X4R4G4B4:
      Unpack16(Count, s, Dst, [](uint32_t w) {
        return Word(Widen<4>(w >> 12), Widen<4>(w >> 8 & 15), Widen<4>(w >> 4 & 15),
                    Widen<4>(w & 15));
      });
      break;
    case A8:
    case L8:
      // One byte fills all four channels: 0x40 gives 0x40404040, so A8 and L8 unpack alike.
      Unpack8(Count, s, Dst, [](uint32_t v) { return v * 0x01010101u; });
      break;
    case A8P8:
      Unpack16(Count, s, Dst, [palette](uint32_t w) {
        // The low byte indexes the palette; that colour keeps its R, G and B, and the high byte
        // replaces its alpha.
        return (palette[w & 0xFF] & 0x00FFFFFFu) | (w >> 8) << 24;
      });
      break;
    case P8:
      Unpack8(Count, s, Dst, [palette](uint32_t v) { return palette[v]; });
      break;
    case A8L8:
      // The low byte is the grey level copied into R, G and B; the high byte is alpha.
      Unpack16(Count, s, Dst, [](uint32_t w) { return (w >> 8) << 24 | (w & 0xFF) * 0x010101u; });
      break;
    case A4L4:
      // Both nibbles stay in 0..15; they are not widened.
      Unpack8(Count, s, Dst, [](uint32_t v) { return (v >> 4) << 24 | (v & 15) * 0x010101u; });
      break;
    case V8U8:
      // The two bytes land in B and G, with R and alpha 0.
      Unpack16(Count, s, Dst, [](uint32_t w) { return w; });
      break;
    case D16:
      // Depth is scaled to 8 bits by rounding w / 257 and then repeated into all four bytes: 65535
      // gives 255, and 771 gives 3.
      Unpack16(Count, s, Dst, [](uint32_t w) { return (2 * w + 257) / 514 * 0x01010101u; });
      break;
    case B8G8R8:
      for (int32_t i = 0; i < Count; ++i, s += 3) Dst[i] = Word(0, s[2], s[1], s[0]);
      break;
    case A8B8G8R8:
      for (int32_t i = 0; i < Count; ++i, s += 4) {
        uint32_t w;
        std::memcpy(&w, s, 4);
        Dst[i] = SwapRedBlue(w);
      }
      break;
    default:
      break;
  }
}

void PackPixels(int32_t Code, int32_t Count, const uint32_t* Src, void* Dst) {
  if (Count <= 0) return;
  RC_ASSERT(Src != nullptr && Dst != nullptr, "PackPixels: Src or Dst is nil");
  auto* d = static_cast<uint8_t*>(Dst);
  using namespace pixel_format;
  switch (Code) {
    case R8G8B8:
      Pack24<0, 8, 16>(Count, Src, d);
      break;
    case A8R8G8B8:
    case X8R8G8B8:
    case X8L8V8U8:
    case Q8W8V8U8:
      std::memcpy(d, Src, static_cast<size_t>(Count) * 4);
      break;
    case R5G6B5:
      Pack16(Count, Src, d, [](uint32_t w) {
        // Alpha is dropped. Example: 0xFF808080 gives R 16, G 32 and B 16, packed as 0x8410.
        return Narrow<5>(Red(w)) << 11 | Narrow<6>(Green(w)) << 5 | Narrow<5>(Blue(w));
      });
      break;
    case X1R5G5B5:
    case A1R5G5B5:
      Pack16(Count, Src, d, [](uint32_t w) {
        // Any non-zero alpha sets the top bit, so alpha 1 packs like 255.
        return (Alpha(w) != 0 ? 0x8000u : 0u) | Narrow<5>(Red(w)) << 10 |
               Narrow<5>(Green(w)) << 5 | Narrow<5>(Blue(w));
      });
      break;
    case A4R4G4B4:
    case X4R4G4B4:
      Pack16(Count, Src, d, [](uint32_t w) {
        return Narrow<4>(Alpha(w)) << 12 | Narrow<4>(Red(w)) << 8 | Narrow<4>(Green(w)) << 4 |
               Narrow<4>(Blue(w));
      });
      break;
    case A8:
    case L8:
      // Both formats store the grey average; the word's alpha is not used, even for A8.
      Pack8(Count, Src, d, Grey);
      break;
    case A8L8:
      // Grey goes in the low byte and alpha, unchanged, in the high byte.
      Pack16(Count, Src, d, [](uint32_t w) { return Grey(w) | Alpha(w) << 8; });
      break;
    case A4L4:
      // Trunc((R + G + B) / 3 / 255 * 15 + 0.5) + A * 16, modulo 256.
      Pack8(Count, Src, d, [](uint32_t w) {
        // Alpha is shifted, not narrowed: white with alpha 15 gives 15 + 240 = 255, so an alpha of
        // 0..15 lands in the high nibble as it is.
        return (2 * (Red(w) + Green(w) + Blue(w)) + 51) / 102 + (Alpha(w) << 4);
      });
      break;
    case V8U8:
      Pack16(Count, Src, d, [](uint32_t w) { return w; });
      break;
    case D16:
      // Trunc((R + G + B) / 3 / 255 * 65535 + 0.5).
      Pack16(Count, Src, d, [](uint32_t w) {
        // Example: white gives (2 * 257 * 765 + 3) / 6 = 65535.
        return (2 * 257 * (Red(w) + Green(w) + Blue(w)) + 3) / 6;
      });
      break;
    case B8G8R8:
      Pack24<16, 8, 0>(Count, Src, d);
      break;
    case A8B8G8R8:
      for (int32_t i = 0; i < Count; ++i, d += 4) {
        const uint32_t w = SwapRedBlue(Src[i]);
        std::memcpy(d, &w, 4);
      }
      break;
    default:
      break;
  }
}

void ConvertPixels(int32_t SrcCode, int32_t DstCode, int32_t Count, const void* Src,
                   const uint32_t* Palette, void* Dst) {
  // As in UnpackPixels, an empty run returns before the null check.
  if (Count <= 0) return;
  RC_ASSERT(Src != nullptr && Dst != nullptr, "ConvertPixels: Src or Dst is nil");
  if (SrcCode == DstCode) {
    // An unknown code has size 0, so equal unknown codes copy nothing.
    std::memcpy(Dst, Src, static_cast<size_t>(Count) * static_cast<size_t>(BytesPerPixel(SrcCode)));
    return;
  }
  // Small chunks keep the intermediate words in cache; a format that cannot unpack
  // leaves the zeroed chunk as it is.
  constexpr int32_t kChunk = 512;
  // The buffer is zeroed once, not per chunk; a source without an unpacking rule never writes it,
  // so every chunk packs zeros.
  std::array<uint32_t, kChunk> words{};
  const auto* s = static_cast<const uint8_t*>(Src);
  auto* d = static_cast<uint8_t*>(Dst);
  // These are the byte strides of a full chunk: 512 R5G6B5 pixels advance 1024 source bytes.
  const size_t srcStep = static_cast<size_t>(BytesPerPixel(SrcCode)) * kChunk;
  const size_t dstStep = static_cast<size_t>(BytesPerPixel(DstCode)) * kChunk;
  for (int32_t done = 0; done < Count; done += kChunk, s += srcStep, d += dstStep) {
    // The last chunk takes the remainder: a Count of 1300 runs as 512, 512 and 276.
    int32_t n = Count - done < kChunk ? Count - done : kChunk;
    UnpackPixels(SrcCode, n, s, Palette, words.data());
    PackPixels(DstCode, n, words.data(), d);
  }
}
