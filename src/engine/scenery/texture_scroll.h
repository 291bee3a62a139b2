// Texture scrolling shared by the plane and grid generators: the offsets
// added to every texture coordinate and the speeds the items move them by.
#pragma once

#include <cmath>

struct TTextureScroll {
  float UOffset = 0, VOffset = 0;
  float USpeed = 0, VSpeed = 0;  // per tick; wind makes them negative

  bool Moving() const { return USpeed != 0 || VSpeed != 0; }
};

// Offset brought back into [0, Period) from either side; the texture repeats,
// so this changes nothing on screen but keeps the value small.
inline float WrapOffset(float Offset, float Period) { return Offset - Period * std::floor(Offset / Period); }

// Repeats per world unit of a half-extent: Repeats / (2 x Extent), 0 when
// either is 0.
inline float TextureStep(float Repeats, float Extent) {
  return Repeats != 0 && Extent != 0 ? Repeats / (2 * Extent) : 0;
}
