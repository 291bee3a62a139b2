// SinTable: sine in 512ths of a turn, entry i = sin(2π·i/512) for i = 0..640.
// The 129 entries past a full turn let cos(k) = SinTable[k + 128] go unmasked.
#pragma once

#include <array>

inline constexpr int kSinTableSize = 641;

extern const std::array<float, kSinTableSize> SinTable;

// Sine and cosine of K/512 of a turn, for any K.
inline float TableSin(int K) { return SinTable[K & 511]; }
inline float TableCos(int K) { return SinTable[(K & 511) + 128]; }
