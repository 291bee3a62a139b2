// TNapalm, a burning blob released by a napalm missile: a fire that sinks
// slowly, settles on the ground, scorches it, and once per turn cycle deals
// the damage of its ammunition child around it for "Turns burning" cycles.
// Its first TBillboard child is a flickering flare.
#pragma once

#include <string_view>

#include "engine/fx/ps_fading_in.h"

class TACAmmo;
class TBillboard;
class TTank;

namespace napalm_property {
inline constexpr std::string_view ScorchTimeout = "Scorch timeout";
inline constexpr std::string_view Damage = "Damage";
inline constexpr std::string_view TurnsBurning = "Turns burning";
inline constexpr std::string_view FlareWidth = "Flare width";
inline constexpr std::string_view FlareHeight = "Flare height";
inline constexpr std::string_view FlareWidthJitter = "Flare width jitter";
inline constexpr std::string_view FlareHeightJitter = "Flare height jitter";
}  // namespace napalm_property

class TNapalm : public TPSFire {
 public:
  static const TItemClass Class;
  using TPSFire::TPSFire;
  const TItemClass& GetClass() const override { return Class; }

  // The damage ammunition is a template: neither processed nor drawn.
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Bounds, the fire, the flare's flicker, sinking or lying on the ground
  // (it leaves the Shells group when it first lands), scorching and damage.
  bool Process() override;

  TTank* Shooter = nullptr;  // not owned
  int32_t ScorchTimeout = 0;  // ticks between scorches; negative: every tick
  int32_t Damage = 0;
  int32_t TurnsBurning = 0;
  bool Landed = false;
  int32_t LastScorchTick = 0, ScorchCount = 0;
  int32_t LastDamageCycle = -1, BurnCount = 0;
  float Distance = 0;  // flown by its missile, for the points
  TACAmmo* DamageAmmo = nullptr;  // a child; not owned
  TBillboard* FlareBillboard = nullptr;  // a child; not owned
  // Thousandths of world units.
  int32_t FlareWidth = 0, FlareHeight = 0, FlareWidthJitter = 0, FlareHeightJitter = 0;

 private:
  void FindParts();
  void Flicker();
  // Lands on ground at or above the floor, or sinks on.
  void Fall();
  // Deleted and off the wind list.
  void BurnOut();
  // The damage ammunition's blast, centred on the blob; the blob burns out
  // after "Turns burning" of them.
  void DealDamage();
};
