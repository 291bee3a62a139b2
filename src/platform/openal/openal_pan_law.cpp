// Volume and pan laws for OpenAL Soft's stereo speaker output.
#include "platform/openal/openal_pan_law.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sound_device.h"

namespace {

// OpenAL Soft pans a mono source onto a stereo pair by widening its azimuth by
// 1.5 (the front ±60° spread over ±90°) and decoding first-order ambisonics:
// a source at widened azimuth phi towards one side gives that side
// 0.5 + 0.5·sin phi + kFrontWeight·cos phi and the other side
// 0.5 - 0.5·sin phi + kFrontWeight·cos phi, each capped at 1. Measured on its
// loopback device.
constexpr double kAzimuthWidening = 1.5;
constexpr double kFrontWeight = 0.0552305643 * 1.7320508075688772;  // X decoder gain, N3D
constexpr double kHalfPi = 1.5707963267948966;

double StrongSideLevel(double phi) {
  return std::min(1.0, 0.5 + 0.5 * std::sin(phi) + kFrontWeight * std::cos(phi));
}

// The widened azimuth whose weak/strong level ratio is ratio (0 .. 1):
// a·sin phi - b·cos phi = d, solved as a phase-shifted sine.
double WidenedAzimuthForRatio(double ratio) {
  const double a = 0.5 * (1 + ratio);
  const double b = kFrontWeight * (1 - ratio);
  const double d = 0.5 * (1 - ratio);
  const double r = std::hypot(a, b);
  const double phi = std::atan2(b, a) + std::asin(std::min(1.0, d / r));
  return std::clamp(phi, 0.0, kHalfPi);
}

}  // namespace

float AttenuationToGain(int32_t hundredths) {
  if (hundredths <= kSoundVolumeMin) return 0;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

TMonoPlacement PlaceMonoSource(int32_t volume, int32_t pan) {
  const int32_t side = std::abs(pan);
  const double ratio = side >= kSoundPanRight ? 0.0 : std::pow(10.0, -side / 2000.0);
  const double phi = WidenedAzimuthForRatio(ratio);
  const double azimuth = phi / kAzimuthWidening;
  TMonoPlacement placement;
  placement.X = static_cast<float>((pan < 0 ? -1 : 1) * std::sin(azimuth));
  placement.Z = static_cast<float>(-std::cos(azimuth));
  // Pan only attenuates: the strong side keeps the level of the volume alone.
  placement.Gain = static_cast<float>(AttenuationToGain(volume) / StrongSideLevel(phi));
  return placement;
}
