// Arithmetic shared by the height map's operations: Trunc (toward zero) and
// Rnd (nearest, halves to even) saturated to 32 bits so that wild inputs clamp
// instead of overflowing (NaN gives 0), and walks over wrapping cell ranges.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncInt(double V) {
  if (!(V == V)) return 0;
  if (V >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (V <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(V);
}

// The default floating-point rounding mode rounds halves to even.
inline int32_t RoundInt(double V) { return TruncInt(std::nearbyint(V)); }

// Calls Visit(index) for First..Last wrapped into 0..Size-1 (Size a power of
// two); a range as long as the grid visits every index once, in order.
template <typename TVisit>
void ForEachWrapped(int64_t First, int64_t Last, int32_t Size, TVisit Visit) {
  if (Last < First) return;
  if (Last - First + 1 >= Size) {
    for (int32_t i = 0; i < Size; ++i) Visit(i);
    return;
  }
  for (int64_t i = First; i <= Last; ++i) Visit(int32_t(i & (Size - 1)));
}
