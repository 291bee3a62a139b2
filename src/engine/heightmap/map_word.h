// The 32-bit map word of the height map and its terrain file: blue in bits
// 0-5, green 6-11, red 12-17, a fourth component 18-23 (6 bits each, 0-63),
// and the height byte in bits 24-31.
#pragma once

#include <cstdint>

namespace map_word {

inline constexpr uint32_t kColorMask = 0x00FFFFFF;  // the four colour components
inline constexpr uint32_t kComponentMax = 63;

constexpr uint32_t Blue(uint32_t Word) { return Word & 63; }
constexpr uint32_t Green(uint32_t Word) { return Word >> 6 & 63; }
constexpr uint32_t Red(uint32_t Word) { return Word >> 12 & 63; }
constexpr uint32_t Fourth(uint32_t Word) { return Word >> 18 & 63; }
constexpr uint32_t Height(uint32_t Word) { return Word >> 24; }

constexpr uint32_t Make(uint32_t Height, uint32_t Fourth, uint32_t Red, uint32_t Green, uint32_t Blue) {
  return (Height & 0xFF) << 24 | (Fourth & 63) << 18 | (Red & 63) << 12 | (Green & 63) << 6 | (Blue & 63);
}

constexpr uint32_t WithHeight(uint32_t Word, uint32_t Height) {
  return (Word & kColorMask) | (Height & 0xFF) << 24;
}

// The four components widened to 8 bits (x 4): B in bits 0-7, G 8-15, R 16-23,
// the fourth component 24-31.
constexpr uint32_t WideColor(uint32_t Word) {
  return Blue(Word) << 2 | Green(Word) << 10 | Red(Word) << 18 | Fourth(Word) << 26;
}

}  // namespace map_word
