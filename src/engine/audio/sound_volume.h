// Sound levels: a sound's level 0..255 from its own volume and the master
// volume, and the attenuation in hundredths of a decibel the device is given.
#pragma once

#include <cstdint>

// Trunc(volume * master * 255 + 0.5), kept inside 0..255 (NaN counts as silence).
int32_t SoundLevel(float volume, float masterVolume);

// 10000 * log10(1 + 9 * log2(level + 1) / 8) - 10000, rounded: 0 at 255 (full
// volume), -10000 at 0 (silence). Levels outside 0..255 count as the nearest end.
int32_t VolumeToAttenuation(int32_t level);
