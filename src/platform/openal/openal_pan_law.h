// How a sound's volume and pan in hundredths of a decibel become an OpenAL
// source's gain and position, so that OpenAL Soft's stereo output gives each
// channel the level the attenuation says.
#pragma once

#include <cstdint>

// 10^(hundredths / 2000); exactly 0 at kSoundVolumeMin.
float AttenuationToGain(int32_t hundredths);

// A mono source placed relative to the listener: at (X, 0, Z) on the unit circle
// in front, played with Gain.
struct TMonoPlacement {
  float X = 0;
  float Z = -1;
  float Gain = 1;
};

TMonoPlacement PlaceMonoSource(int32_t volume, int32_t pan);
