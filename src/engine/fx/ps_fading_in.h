// TPSFadingIn, a world-space system whose particles fade in, grow in, expand,
// jitter and slow down, emitted at a steady density; and TPSFire, its rising,
// flickering particles that shrink away.
#pragma once

#include <string_view>

#include "engine/fx/particle_system.h"

namespace fading_in_property {
inline constexpr std::string_view FadeInLength = "Fade in length";
inline constexpr std::string_view GrowInLength = "Grow in length";
inline constexpr std::string_view ElevationSpeed = "Elevation speed";
inline constexpr std::string_view Density = "Density";
inline constexpr std::string_view RadiusJitter = "Radius jitter";
inline constexpr std::string_view GrowSpeed = "Grow speed";
inline constexpr std::string_view ExpansionSpeed = "Expansion speed";
inline constexpr std::string_view VelocityJitter = "Velocity jitter";
inline constexpr std::string_view Slowdown = "Slowdown";
}  // namespace fading_in_property

namespace fire_property {
inline constexpr std::string_view ElevationJitter = "Elevation jitter";
inline constexpr std::string_view ShrinkSpeed = "Shrink speed";
inline constexpr std::string_view ShrinkStart = "Shrink start";
}  // namespace fire_property

class TPSFadingIn : public T3DParticleSystem {
 public:
  static const TItemClass Class;
  using T3DParticleSystem::T3DParticleSystem;
  const TItemClass& GetClass() const override { return Class; }

  // Blended by alpha, without depth writes or fog.
  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The particles' own changes (StepParticles), then the world-space tick.
  bool Process() override;
  int32_t Emit(float Amount) override;

  // The shift of the fade-in ramp for a fade-in length (a power of two up to
  // 256); any other length becomes 8.
  static int32_t FadeShiftOf(int32_t& FadeInLength);

  int32_t FadeInLength = 0;
  int32_t GrowInLength = 0;
  float ElevationSpeed = 0;
  float Density = 0;
  float RadiusJitter = 0;
  float GrowSpeed = 0;
  float ExpansionSpeed = 0;
  float VelocityJitter = 0;
  float Slowdown = 0;
  int32_t FadeShift = 0;

 protected:
  // One tick of changes to every particle, from the last to the first, before
  // the world-space tick; then the density is owed.
  virtual void StepParticles();
  // The fade-in alpha of a particle of that age.
  uint32_t FadeAlpha(uint32_t Age) const;
};

class TPSFire : public TPSFadingIn {
 public:
  static const TItemClass Class;
  using TPSFadingIn::TPSFadingIn;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  int32_t Emit(float Amount) override;

  float ElevationJitter = 0;
  float ShrinkSpeed = 0;  // stored and exchanged only
  int32_t ShrinkStart = 0;

 protected:
  // Flicker and shrink, then the fading-in changes.
  void StepParticles() override;
};
