// The sine table, computed at compile time so it is ready before any static
// initialiser in another file can read it.
#include "math/sin_table.h"

#include <numbers>

namespace {

// sin(π·R/256) for 0 <= R <= 128 (a quarter turn), by its Taylor series in double,
// which converges to well below single precision on [0, π/2].
constexpr double QuarterSin(int R) {
  const double x = std::numbers::pi * R / 256;
  double term = x, sum = x;
  for (int n = 1; n < 16; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

constexpr std::array<float, kSinTableSize> MakeSinTable() {
  std::array<float, kSinTableSize> table{};
  for (int i = 0; i < kSinTableSize; ++i) {
    const int k = i % 512, quadrant = k / 128, r = k % 128;
    // Quarter-turn symmetry keeps the zeros and extremes exact.
    const double value = quadrant == 0 ? QuarterSin(r)
                         : quadrant == 1 ? QuarterSin(128 - r)
                         : quadrant == 2 ? -QuarterSin(r)
                                         : -QuarterSin(128 - r);
    table[i] = static_cast<float>(value);
  }
  return table;
}

}  // namespace

constinit const std::array<float, kSinTableSize> SinTable = MakeSinTable();
