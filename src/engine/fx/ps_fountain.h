// TPSFountain, a ballistic fountain: drops leave the emitter upwards and
// outwards (heavier drops slower), fall under gravity, die when they come
// back down to the emitter's height, and are topped up to a population.
#pragma once

#include <string_view>

#include "engine/fx/particle_system.h"

namespace fountain_property {
inline constexpr std::string_view InitialVerticalSpeed = "Initial vertical speed";
inline constexpr std::string_view MaxHorizontalSpeed = "Max horizontal speed";
inline constexpr std::string_view Population = "Dencity";
inline constexpr std::string_view Gravity = "Gravity";
inline constexpr std::string_view SizeJitter = "Size jitter, %";
}  // namespace fountain_property

class TPSFountain : public T3DParticleSystem {
 public:
  static const TItemClass Class;
  using T3DParticleSystem::T3DParticleSystem;
  const TItemClass& GetClass() const override { return Class; }

  // Additive, with fog and depth writes; drops of size 50.
  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  int32_t Emit(float Amount) override;
  // The world-space tick, then the ballistic step; what died is owed again.
  bool Process() override;

  int32_t InitialVerticalSpeed = 20;
  int32_t MaxHorizontalSpeed = 10;
  int32_t Population = 250;
  TVector3 Gravity{0, -10, 0};
  int32_t SizeJitter = 0;  // percent
};
