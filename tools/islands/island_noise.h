// Seeded randomness for the island generator: a small PCG generator and
// lattice value noise with fractal sums. Both give the same numbers for the
// same seed on every run, which keeps generated levels reproducible.
#pragma once

#include <algorithm>
#include <cstdint>

// 0 below Edge0, 1 above Edge1, a smooth S-curve between.
inline float SmoothStep(float Edge0, float Edge1, float X) {
  const float t = std::clamp((X - Edge0) / (Edge1 - Edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

class TIslandRandom {
 public:
  explicit TIslandRandom(uint64_t Seed);

  uint32_t Next();
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [Low, High).
  float Range(float Low, float High) { return Low + (High - Low) * Unit(); }
  // Uniform in Low .. High, both included.
  int32_t Int(int32_t Low, int32_t High);

 private:
  uint64_t State_;
};

// Value noise on an integer lattice, smoothly interpolated; values in [-1, 1].
// With Wrap > 0 the lattice repeats every Wrap points (each further octave of
// Fractal at twice that), which makes tileable textures.
class TValueNoise {
 public:
  explicit TValueNoise(uint32_t Seed, int32_t Wrap = 0) : Seed_(Seed), Wrap_(Wrap) {}

  float At(float X, float Z) const;
  // Octaves of noise, each at twice the frequency and Persistence times the
  // amplitude of the one before; Period is the first octave's lattice spacing.
  // The sum is scaled back into [-1, 1].
  float Fractal(float X, float Z, float Period, int32_t Octaves, float Persistence = 0.5f) const;

 private:
  float Lattice(int32_t X, int32_t Z, int32_t Wrap) const;
  float At(float X, float Z, int32_t Wrap) const;
  uint32_t Seed_;
  int32_t Wrap_;
};
