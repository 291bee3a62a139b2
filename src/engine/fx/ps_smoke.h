// The smokes: TPSSmoke turns its puffs and ramps their colour to an end
// colour; TPSExplosion pulses their size over the lifetime; TPSExpSmoke bursts
// them out within a spread angle with a decaying spin; TPSAdvSmoke shrinks
// them first and then lets them rise.
#pragma once

#include <string_view>

#include "engine/fx/ps_fading_in.h"

namespace smoke_property {
inline constexpr std::string_view EndColor = "End color";
inline constexpr std::string_view ColoredLength = "Colored length";
inline constexpr std::string_view RotationSpeed = "Rotation speed";
inline constexpr std::string_view StartAgeJitter = "Start age jitter";
inline constexpr std::string_view CircleCompleteness = "Cicle completeness";
inline constexpr std::string_view SpreadAngle = "Spread angle";
inline constexpr std::string_view RotationSlowdown = "Rotation slowdown";
inline constexpr std::string_view ShrinkLength = "Shrink length";
inline constexpr std::string_view ShrinkK = "Shrink K";
}  // namespace smoke_property

class TPSSmoke : public TPSFadingIn {
 public:
  static const TItemClass Class;
  using TPSFadingIn::TPSFadingIn;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  int32_t Emit(float Amount) override;

  uint32_t EndColor = 0;  // renderer byte order
  int32_t ColoredLength = 0;
  int32_t RotationSpeed = 0;
  int32_t StartAgeJitter = 0;

 protected:
  // The fading-in changes, a second turn and the colour ramp.
  void StepParticles() override;
};

class TPSExplosion : public TPSSmoke {
 public:
  static const TItemClass Class;
  using TPSSmoke::TPSSmoke;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float CircleCompleteness = 0;

 protected:
  void StepParticles() override;
};

class TPSExpSmoke : public TPSSmoke {
 public:
  static const TItemClass Class;
  using TPSSmoke::TPSSmoke;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  int32_t Emit(float Amount) override;

  int32_t SpreadAngle = 0;  // degrees
  float RotationSlowdown = 0;

 protected:
  void StepParticles() override;
};

class TPSAdvSmoke : public TPSSmoke {
 public:
  static const TItemClass Class;
  using TPSSmoke::TPSSmoke;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  int32_t Emit(float Amount) override;

  int32_t ShrinkLength = 0;
  float ShrinkK = 0;
  float RotationSlowdown = 0;

 protected:
  void StepParticles() override;
};
