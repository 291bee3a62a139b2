// Floating-point colours and the two packed 32-bit colour orders:
//   engine order   (PackColor):         R bits 0-7, G 8-15, B 16-23, A 24-31;
//   renderer order (PackRendererColor): B bits 0-7, G 8-15, R 16-23, A 24-31 (vertex colours).
#pragma once

#include <cstdint>

struct TColorValue {
  float R, G, B, A;
};

static_assert(sizeof(TColorValue) == 16);

constexpr TColorValue MakeColorValue(float R, float G, float B, float A) { return {R, G, B, A}; }

// Only the low 8 bits of each channel are used.
constexpr uint32_t PackColor(uint32_t R, uint32_t G, uint32_t B, uint32_t A) {
  return (R & 0xFF) | (G & 0xFF) << 8 | (B & 0xFF) << 16 | (A & 0xFF) << 24;
}

constexpr uint32_t PackRendererColor(uint32_t R, uint32_t G, uint32_t B, uint32_t A) {
  return PackColor(B, G, R, A);
}

// Converts between engine and renderer order (either way): exchanges bytes 0 and 2.
constexpr uint32_t SwapRedBlue(uint32_t Color) {
  return (Color & 0xFF00FF00u) | (Color & 0xFF) << 16 | (Color >> 16 & 0xFF);
}
