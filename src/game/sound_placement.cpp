/*
 * Moves the point into camera space, then takes the level from its distance and the side from the
 * sine of its angle off the view's centre line.
 */
#include "game/sound_placement.h"

#include <algorithm>
#include <cmath>

TSoundPlacement PlaceSound(const TMatrix4& View, const TVector3& Where) {
  const TVector4 seen = TransformPoint(View, Where);
  const float distance = std::sqrt(seen.X * seen.X + seen.Y * seen.Y + seen.Z * seen.Z);
  TSoundPlacement placement;
  if (!std::isfinite(distance)) return placement;
  // Full level out to kSoundNear, then inversely with distance: at 40000 the gain is 20000 / 40000
  // = 0.5, and it stays at the 0.5 floor beyond that.
  placement.Gain = std::clamp(kSoundNear / std::max(distance, kSoundNear), kSoundFloor, 1.0f);
  // The sine of the angle off the view's centre line, across.
  const float across = distance > 0 ? seen.X / distance : 0;
  placement.Pan = int32_t(std::lround(std::clamp(across, -1.0f, 1.0f) * float(kSoundFullSide)));
  return placement;
}
