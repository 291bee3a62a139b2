// The game's three guns: the standard gun (the cannon's shot), the energy gun
// (plasma shells or laser beams, by ammunition slot) and the rocket launcher
// (one missile per shot, boosted along the barrel before it flies freely).
#pragma once

#include "game/weapon.h"

class TSTDGun : public TWeapon {
 public:
  static const TItemClass Class;
  using TWeapon::TWeapon;
  const TItemClass& GetClass() const override { return Class; }
};

class TEnergyGun : public TWeapon {
 public:
  static const TItemClass Class;
  using TWeapon::TWeapon;
  const TItemClass& GetClass() const override { return Class; }

  // Slots 0 and 3 hold plasma shells, fired as the cannon fires; slots 1, 2
  // and 4 hold lasers; any other slot fires nothing.
  void Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
            bool IsCurrentTank) override;

 protected:
  // The laser shot of slot AmmoIndex (a TLaserShell; anything else fires
  // nothing): the shot flies in the Shells group, and a clone of its line
  // becomes the tank's beam 0 on the barrel for the laser's "Life time".
  virtual void FireLaser(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction);
};

// How a rocket launcher starts a missile: it accelerates from the muzzle
// along Direction until it reaches LaunchPoint with LaunchVelocity.
struct TMissileBoost {
  TVector3 Direction{};
  TVector3 LaunchPoint{};
  TVector3 LaunchVelocity{};
  float Acceleration = 0;  // units per tick, per tick
  int32_t BoostTicks = 0;
};

// What the rocket launcher asks of the missiles it fires.
class TLaunchedMissile {
 public:
  // Random turns of the launch about the missile's Z and Y axes, in radians.
  virtual float LaunchZJitter() const = 0;
  virtual float LaunchYJitter() const = 0;
  // The length of the boost phase.
  virtual float BoostDistance() const = 0;
  virtual void StartBoost(const TMissileBoost& Boost) = 0;

 protected:
  ~TLaunchedMissile() = default;
};

class TRocketLauncher : public TWeapon {
 public:
  static const TItemClass Class;
  using TWeapon::TWeapon;
  const TItemClass& GetClass() const override { return Class; }

  // One projectile per shot, aimed along the barrel with the missile's
  // launch jitter. A homing missile (ammo_kind::HomingMissile) is left to
  // steer itself; another missile gets its boost; a projectile that is no
  // missile flies off along its nose at Power.
  void Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
            bool IsCurrentTank) override;
};

// The boost that carries a missile over Distance to Power units per tick
// with constant acceleration. Power below 1 counts as 1.
TMissileBoost MissileBoost(const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power, float Distance);
