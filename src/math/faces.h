// Triangle index records: TIntFace (32-bit indices) and TWordFace (three 16-bit values,
// also used by the height map for packed light directions).
#pragma once

#include <cstdint>

struct TIntFace {
  int32_t A, B, C;
};

struct TWordFace {
  int16_t A, B, C;
};

static_assert(sizeof(TIntFace) == 12 && sizeof(TWordFace) == 6);

constexpr TIntFace MakeIntFace(int32_t A, int32_t B, int32_t C) { return {A, B, C}; }
constexpr TWordFace MakeWordFace(int16_t A, int16_t B, int16_t C) { return {A, B, C}; }
