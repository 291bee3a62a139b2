// The loudness curve of the audio manager.
#include "engine/audio/sound_volume.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int32_t SoundLevel(float volume, float masterVolume) {
  // Adding 0.5 before truncation rounds to the nearest level: 0.5 x 1 x 255 + 0.5 = 128.
  const float scaled = volume * masterVolume * 255.0f + 0.5f;
  // Comparisons with NaN are false, so NaN and negative products both give 0.
  if (!(scaled > 0.0f)) return 0;  // also NaN
  // Capping at 256 before the conversion keeps huge products within int range. At full volume,
  // 255.5 truncates to 255.
  return std::min(int32_t(std::min(scaled, 256.0f)), int32_t(255));
}

int32_t VolumeToAttenuation(int32_t level) {
  // x is ln(level + 1), so level 255 gives ln 256.
  const double x = std::log(double(std::clamp(level, 0, 255)) + 1.0);
  // 9x / (8 ln 2) is 9/8 of log2(level + 1): at 255 that is 9, so y = ln 10. At 0, x = 0 and y =
  // 0.
  const double y = std::log(9.0 * x / (8.0 * std::numbers::ln2) + 1.0);
  // Dividing by ln 10 turns y into log10. Level 255 gives 10000.5, which truncates to 10000, minus
  // 10000 = 0. Level 0 gives 0 - 10000 = -10000.
  return int32_t(10000.0 * y / std::numbers::ln10 + 0.5) - 10000;
}
