// PCG32 and hashed lattice value noise.
#include "islands/island_noise.h"

#include <cmath>

// Holds two deterministic sources of randomness. TIslandRandom is a PCG32 generator: each Next
// advances a 64-bit LCG state and permutes the old state into 32 output bits, which Unit, Range
// and Int reshape. TValueNoise hashes integer lattice points with its seed into values in [-1, 1],
// blends the four corners around a point with a smooth fade, and sums octaves in Fractal. Lattice
// indices can wrap for tileable results.
TIslandRandom::TIslandRandom(uint64_t Seed) : State_(0) {
  Next();
  State_ += Seed;
  // The seed is added between two steps, so even seed 0 starts from a mixed state.
  Next();
}

uint32_t TIslandRandom::Next() {
  const uint64_t old = State_;
  State_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  // The output comes from the state before the step: a xorshift, then a rotation by the state's
  // top five bits.
  const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = uint32_t(old >> 59u);
  // Masking with 31 keeps the left shift below 32 when the rotation is 0.
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

// The top 24 bits scaled by 2^-24 give a value from 0 up to, but not including, 1.
float TIslandRandom::Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }

int32_t TIslandRandom::Int(int32_t Low, int32_t High) {
  if (High <= Low) return Low;
  // High - Low + 1 makes both ends possible: Int(1, 3) yields 1, 2 or 3.
  return Low + int32_t(Next() % uint32_t(High - Low + 1));
}

namespace {

uint32_t Hash(uint32_t X) {
  X ^= X >> 16;
  X *= 0x7FEB352Du;
  X ^= X >> 15;
  X *= 0x846CA68Bu;
  X ^= X >> 16;
  return X;
}

float Fade(float T) { return T * T * (3 - 2 * T); }

}  // namespace

float TValueNoise::Lattice(int32_t X, int32_t Z, int32_t Wrap) const {
  if (Wrap > 0) {
    // The double modulo keeps negative indices in range: -1 with Wrap 8 becomes 7.
    X = ((X % Wrap) + Wrap) % Wrap;
    Z = ((Z % Wrap) + Wrap) % Wrap;
  }
  const uint32_t h = Hash(uint32_t(X) * 0x9E3779B1u + uint32_t(Z) * 0x85EBCA77u + Seed_ * 0xC2B2AE3Du);
  // 24 hash bits scaled into [-1, 1).
  return float(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float TValueNoise::At(float X, float Z) const { return At(X, Z, Wrap_); }

float TValueNoise::At(float X, float Z, int32_t Wrap) const {
  const float fx = std::floor(X), fz = std::floor(Z);
  const int32_t ix = int32_t(fx), iz = int32_t(fz);
  // The fade makes the blend's slope zero at lattice points, so no creases show along cell edges.
  const float tx = Fade(X - fx), tz = Fade(Z - fz);
  const float a = Lattice(ix, iz, Wrap), b = Lattice(ix + 1, iz, Wrap);
  const float c = Lattice(ix, iz + 1, Wrap), d = Lattice(ix + 1, iz + 1, Wrap);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * tz;
}

float TValueNoise::Fractal(float X, float Z, float Period, int32_t Octaves, float Persistence) const {
  float sum = 0, amplitude = 1, total = 0, frequency = 1 / Period;
  for (int32_t octave = 0; octave < Octaves; ++octave) {
    // Each octave is shifted so that lattice points of different octaves do not line up.
    sum += amplitude * At(X * frequency + 17.3f * float(octave), Z * frequency - 31.7f * float(octave),
                          Wrap_ > 0 ? Wrap_ << octave : 0);
    total += amplitude;
    amplitude *= Persistence;
    frequency *= 2;
  }
  // Dividing by the summed amplitudes keeps the result within [-1, 1]; zero octaves give 0.
  return total > 0 ? sum / total : 0;
}
