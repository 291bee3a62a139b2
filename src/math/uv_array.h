// Texture-space tables: UV rectangles (one per animation frame or glyph) and the
// character-to-glyph map of a font.
#pragma once

#include <cstdint>
#include <vector>

// Corners (U, V) and (U + Width, V + Height).
struct TUVRect {
  float U, V, Width, Height;
};

static_assert(sizeof(TUVRect) == 16);

using TUVArray = std::vector<TUVRect>;
using TCharMap = std::vector<int32_t>;

// Arr := the single rectangle covering the whole texture.
inline void DefaultUVArray(TUVArray& Arr) { Arr.assign(1, TUVRect{0, 0, 1, 1}); }
