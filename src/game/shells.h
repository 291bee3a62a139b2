// Ballistic shells: TShell flies under gravity and wind; TSeparatingShell
// bursts into grenades where it lands; TBombShell drops bombs at the top of
// its arc. The first child of a cluster shell is its sub-munition template.
#pragma once

#include <string_view>

#include "game/game_ammo.h"

namespace shell_property {
inline constexpr std::string_view SpreadAngle = "Spread angle";
inline constexpr std::string_view GrenadesJitter = "Grenades jitter";
inline constexpr std::string_view BombsCount = "Bombs count";
inline constexpr std::string_view BombsJitter = "Bombs jitter";
}  // namespace shell_property

class TShell : public TACAmmo {
 public:
  static const TItemClass Class;
  using TACAmmo::TACAmmo;
  const TItemClass& GetClass() const override { return Class; }

  // Distance, then the flight step: Position += Velocity, Velocity += the
  // world's Gravity and the wind along X; then the ammunition's tick.
  bool Process() override;

  float LaunchAngle = 0;   // set by the weapon for the first shell of a shot
  float LaunchPower = -1;  // -1: not the first shell of its shot
};

class TSeparatingShell : public TShell {
 public:
  static const TItemClass Class;
  using TShell::TShell;
  const TItemClass& GetClass() const override { return Class; }

  // The grenade template is never processed itself.
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // On touching the ground: "Subshells per shoot" grenades, mostly along
  // the direction of flight.
  bool Process() override;

  int32_t SpreadAngle = 0;  // degrees
  int32_t GrenadesJitter = 0;

 protected:
  // Launches a clone of the first child from Position + D x 100 with speed D
  // times the jitter, give or take half of it.
  // False when no child could be spawned (no template, or the Shells group is full).
  bool SpawnChild(const TVector3& D);
  virtual int32_t ChildJitter() const { return GrenadesJitter; }
};

class TBombShell : public TSeparatingShell {
 public:
  static const TItemClass Class;
  using TSeparatingShell::TSeparatingShell;
  const TItemClass& GetClass() const override { return Class; }

  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Flies as a shell; on the first tick it moves downwards it drops its
  // bombs and is gone.
  bool Process() override;

  int32_t BombsCount = 0;
  int32_t BombsJitter = 0;

 protected:
  int32_t ChildJitter() const override { return BombsJitter; }
};
