/*
 * Bit-level and per-byte arithmetic for the numeric helpers; each function stands alone.
 */
#include "basics/numeric.h"

#include <algorithm>
#include <bit>

float FastInvSqrt(float x) {
  uint32_t bits = std::bit_cast<uint32_t>(x);
  float y = std::bit_cast<float>((0x3F800000u - bits + 0x7F000000u) >> 1);
  // One multiply step refines the estimate taken from the bit pattern.
  return y * (1.47f - 0.47f * x * y * y);
}

uint32_t BlendColor(uint32_t a, uint32_t b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float from = float((a >> shift) & 0xFF);
    float to = float((b >> shift) & 0xFF);
    // Adding 0.5 before truncation rounds to nearest: from 0 to 255 at t 0.5 gives 127.5, stored
    // as 128. The min keeps each byte at most 255.
    float value = std::min(from * (1 - t) + to * t, 255.0f) + 0.5f;
    result |= uint32_t(value) << shift;
  }
  return result;
}

int32_t PixelFormatBytes(int32_t code) {
  static constexpr int8_t kBytes[30] = {
      0, 3, 4, 4, 2, 2, 2, 2, 1, 2,  // 0..9
      2, 1, 1, 2, 1, 2, 2, 4, 4, 4,  // 10..19
      4, 2, 4, 2, 4, 2, 4, 4, 3, 4,  // 20..29
  };
  // Codes outside 0..29 never index the table.
  return code >= 0 && code < 30 ? kBytes[code] : 0;
}
