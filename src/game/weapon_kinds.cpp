// The standard gun, the energy gun's choice between plasma and laser (the
// laser's own shot is in laser.cpp), and the rocket launcher's missile launch.
#include "game/weapon_kinds.h"

#include <algorithm>
#include <cmath>

#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"

// Registry entries, each pairing a class name with the factory for its type.
const TItemClass TSTDGun::Class = {"TSTDGun", CreateItemOf<TSTDGun>};
const TItemClass TEnergyGun::Class = {"TEnergyGun", CreateItemOf<TEnergyGun>};
const TItemClass TRocketLauncher::Class = {"TRocketLauncher", CreateItemOf<TRocketLauncher>};

// ---- TEnergyGun ----

void TEnergyGun::Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
                      bool IsCurrentTank) {
  // The slot is the weapon's child index, as in TWeapon::Fire.
  switch (AmmoIndex) {
    case 0:
    case 3: TWeapon::Fire(AmmoIndex, MuzzlePoint, Direction, Power, IsCurrentTank); break;
    case 1:
    case 2:
    case 4: FireLaser(AmmoIndex, MuzzlePoint, Direction); break;
    default: break;
  }
}

// ---- TRocketLauncher ----

TMissileBoost MissileBoost(const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power, float Distance) {
  // Both are kept at 1 or more so that the divisions below stay finite.
  const float power = float(std::max(Power, 1));
  const float distance = std::max(Distance, 1.0f);
  TMissileBoost boost;
  boost.Direction = Direction;
  boost.LaunchPoint = VectorAdd(MuzzlePoint, VectorScale(Direction, distance));
  boost.LaunchVelocity = VectorScale(Direction, power);
  // From rest to speed v over distance d at constant acceleration, v² = 2ad and the time is 2d /
  // v. For example, Power 10 over 50 units gives 1 unit per tick per tick for Trunc(10 + 0.5) = 10
  // ticks.
  boost.Acceleration = power * power / (2 * distance);
  boost.BoostTicks = int32_t(std::trunc(2 * distance / power + 0.5f));
  return boost;
}

// Direction and IsCurrentTank are ignored, and the barrel's orientation aims the shot instead.
// Nothing is spent unless a projectile is spawned.
void TRocketLauncher::Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3&, int32_t Power, bool) {
  TACAmmo* ammo = Ammo(AmmoIndex);
  TTank* tank = OwnerTank();
  TGameWorld* game = GameWorldOf(World);
  if (!ammo || !tank || !game || Count(AmmoIndex) <= 0) return;
  TACAmmo* launched = game->SpawnAmmo(*ammo, MuzzlePoint, tank);
  if (!launched) return;
  LastLaunched = launched;
  auto* missile = dynamic_cast<TLaunchedMissile*>(launched);
  TQuaternion nose = tank->Barrel ? tank->Barrel->GetWorldOrientation() : TQuaternion{1, 0, 0, 0};
  if (missile) {
    // One random turn about Z and one about Y, each drawn afresh for every shot.
    nose = QuaternionMultiply(nose, GetQuaternion({0, 0, 1}, World->RandomSigned(missile->LaunchZJitter())));
    nose = QuaternionMultiply(nose, GetQuaternion({0, 1, 0}, World->RandomSigned(missile->LaunchYJitter())));
  }
  launched->SetOrientation(nose);
  // A homing missile keeps only its orientation; it gets no velocity and no FiredByWeapon.
  if (launched->AmmoKind != ammo_kind::HomingMissile) {
    const TMatrix4 axes = QuaternionToMatrix(nose);
    // Row 0 of the rotation is the nose's X axis, the axis along which the barrel fires.
    const TVector3 direction = VectorSetLength({axes[0][0], axes[0][1], axes[0][2]}, 1);
    if (missile) {
      const TMissileBoost boost = MissileBoost(MuzzlePoint, direction, Power, missile->BoostDistance());
      missile->StartBoost(boost);
      // The missile starts at the speed that one tick of the boost's acceleration gives.
      launched->Velocity = VectorScale(direction, boost.Acceleration);
    } else {
      launched->Velocity = VectorScale(direction, float(Power));
    }
    launched->FiredByWeapon = true;
  }
  UseProjectile(*tank, AmmoIndex);
  CountShotsLeft(*tank, *ammo, AmmoIndex);
}
