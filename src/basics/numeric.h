// Small numeric helpers: minimum/maximum, sign, the fast reciprocal square
// root, packed-colour blending and the bytes per pixel of each pixel format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

inline int32_t Sign(float x) { return x > 0 ? 1 : x == 0 ? 0 : -1; }
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline float SingleMax(float a, float b) { return b > a ? b : a; }
inline float SingleMin(float a, float b) { return b >= a ? a : b; }
inline void SwapInt(int32_t& a, int32_t& b) { std::swap(a, b); }
// A sum or product of 32-bit values, taken in 64 bits, limited to the 32-bit range.
inline int32_t SaturatedInt(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// About 1/sqrt(x), from the bit pattern and one refinement step (bulk normalising).
float FastInvSqrt(float x);

// Blends each byte of two packed colours by t (clamped to 0..1), rounding to nearest.
uint32_t BlendColor(uint32_t a, uint32_t b, float t);

// Bytes per pixel of an engine pixel format code; 0 for unknown codes.
int32_t PixelFormatBytes(int32_t code);
