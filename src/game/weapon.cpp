// TWeapon: ammunition counts, and the cannon's shot: scattered shells from
// one or two guns, and the shots still to come this turn.
#include "game/weapon.h"

#include <algorithm>
#include <numbers>

#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/shells.h"
#include "game/tank.h"
#include "game/tick_time.h"

// The registry entry pairing the class name "TWeapon" with the factory that builds one.
const TItemClass TWeapon::Class = {"TWeapon", CreateItemOf<TWeapon>};

namespace {
constexpr float kDegree = std::numbers::pi_v<float> / 180;
constexpr float kUpScatterDegrees = 2;      // per projectile of the turn
constexpr float kSideScatterDegrees = 0.1f;

// Row Row of M's upper 3×3 at length 1; FireVolley uses row 2 of the barrel's world matrix as the
// axis the two guns sit apart along.
TVector3 UnitAxis(const TMatrix4& M, int32_t Row) { return VectorSetLength({M[Row][0], M[Row][1], M[Row][2]}, 1); }
}  // namespace

int32_t TWeapon::SetProperties(const TProperties& List) {
  // Base properties are read first and their result is returned; an absent weapon property gives
  // false or 0.
  const int32_t result = TItem::SetProperties(List);
  using namespace weapon_property;
  VisibleInShop = GetPropertyBool(List, weapon_property::VisibleInShop, false);
  InstalledByDefault = GetPropertyBool(List, weapon_property::InstalledByDefault, false);
  Price = GetPropertyValue(List, weapon_property::Price, 0);
  // Read in seconds, kept in ticks: 3 seconds at 30 ms ticks give Trunc(3000 / 30 + 0.5) = 100.
  CoolingTime = SecondsToTicks(World, GetPropertyValue(List, weapon_property::CoolingTime, 0));
  return result;
}

void TWeapon::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace weapon_property;
  AddProperty(List, weapon_property::VisibleInShop, ptBoolean, VisibleInShop);
  AddProperty(List, weapon_property::InstalledByDefault, ptBoolean, InstalledByDefault);
  AddProperty(List, weapon_property::Price, ptInteger, Price);
  // Back to rounded seconds: 100 ticks at 30 ms give 3, but 7 ticks give Trunc(0.21 + 0.5) = 0.
  AddProperty(List, weapon_property::CoolingTime, ptInteger, TicksToSeconds(World, CoolingTime));
}

TItem* TWeapon::SetChild(int32_t I, std::unique_ptr<TItem> C) {
  TItem* child = TItem::SetChild(I, std::move(C));
  if (!child) return nullptr;
  AmmoKinds = ChildCount();
  Counts.resize(size_t(AmmoKinds));
  const auto* ammo = dynamic_cast<const TACAmmo*>(child);
  Counts[size_t(I)] = ammo ? ammo->DefaultCount : 0;
  return child;
}

int32_t TWeapon::Count(int32_t AmmoIndex) const {
  return AmmoIndex >= 0 && AmmoIndex < int32_t(Counts.size()) ? Counts[size_t(AmmoIndex)] : 0;
}

TACAmmo* TWeapon::Ammo(int32_t AmmoIndex) const {
  return AmmoIndex >= 0 && AmmoIndex < ChildCount() ? dynamic_cast<TACAmmo*>(Child(AmmoIndex)) : nullptr;
}

TTank* TWeapon::OwnerTank() const { return dynamic_cast<TTank*>(Owner); }

TVector3 TWeapon::Scatter(const TVector3& Direction, const TACAmmo& Ammo) {
  // With 3 shots a turn of 4 shells each, n = 6: the up angle is RandomSigned(0.5) × 12° and the
  // side angle RandomSigned(0.5) × 0.6°.
  const float n = float(Ammo.ShootsPerTurn + Ammo.ShellsPerShoot - 1);
  const float up = World->RandomSigned(0.5f) * kUpScatterDegrees * n * kDegree;
  const float side = World->RandomSigned(0.5f) * kSideScatterDegrees * n * kDegree;
  const TVector4 d = TransformVector4(MatrixMultiply(MatrixRotationZ(up), MatrixRotationY(side)),
                                     {Direction.X, Direction.Y, Direction.Z, 0});
  return {d.X, d.Y, d.Z};
}

void TWeapon::Launch(const TVector3& Position, const TVector3& Direction, int32_t Power, bool First, bool) {
  TTank* tank = OwnerTank();
  TGameWorld* game = GameWorldOf(World);
  // The projectile comes from the tank's selected slot, tank->AmmoIndex. Nothing happens without a
  // game world, without that ammunition or when SpawnAmmo returns none.
  TACAmmo* ammo = tank ? Ammo(tank->AmmoIndex) : nullptr;
  if (!game || !ammo) return;
  TACAmmo* launched = game->SpawnAmmo(*ammo, Position, tank);
  if (!launched) return;
  if (auto* shell = dynamic_cast<TShell*>(launched)) {
    // Only the volley's first shell records the tank's aim angle and power; the rest get
    // LaunchPower -1.
    if (First) {
      shell->LaunchAngle = tank->AimAngle;
      shell->LaunchPower = float(tank->Power);
    } else {
      shell->LaunchPower = -1;
    }
  }
  launched->FiredByWeapon = true;
  launched->Velocity = VectorScale(Direction, float(Power));
  LastLaunched = launched;
}

void TWeapon::FireVolley(const TACAmmo& Ammo, const TVector3& MuzzlePoint, const TVector3& Direction,
                         int32_t Power, float Offset, bool IsCurrentTank) {
  // OwnerTank is dereferenced unchecked; Fire checks the tank before any volley.
  TTank& tank = *OwnerTank();
  const TVector3 side = tank.Barrel ? UnitAxis(tank.Barrel->WorldMatrix, 2) : TVector3{0, 0, 1};
  const TVector3 gun = VectorAdd(MuzzlePoint, VectorScale(side, Offset));
  // Each shell is scattered on its own, and only s == 0 is passed as First; a ShellsPerShoot of 0
  // or less launches nothing.
  for (int32_t s = 0; s < Ammo.ShellsPerShoot; ++s)
    Launch(gun, Scatter(Direction, Ammo), Power, s == 0, IsCurrentTank);
}

void TWeapon::UseProjectile(const TTank& Tank, int32_t AmmoIndex) {
  if (!Tank.UnlimitedAmmo && AmmoIndex >= 0 && AmmoIndex < int32_t(Counts.size())) --Counts[size_t(AmmoIndex)];
}

void TWeapon::CountShotsLeft(TTank& Tank, const TACAmmo& Ammo, int32_t AmmoIndex) const {
  // With 3 shots a turn, three Fire calls give ShotsLeft 2, 1, 0 while ShotsFired goes 1, 2 and
  // then back to 0.
  Tank.ShotsLeft = std::max(0, Ammo.ShootsPerTurn - Tank.ShotsFired - 1);
  if (!Tank.UnlimitedAmmo) Tank.ShotsLeft = std::min(Tank.ShotsLeft, Count(AmmoIndex));
  if (Tank.ShotsLeft > 0)
    ++Tank.ShotsFired;
  else
    Tank.ShotsFired = 0;
}

void TWeapon::Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
                   bool IsCurrentTank) {
  const TACAmmo* ammo = Ammo(AmmoIndex);
  TTank* tank = OwnerTank();
  if (!ammo || !tank || !World || AmmoIndex >= int32_t(Counts.size())) return;
  const float halfSpacing = float(tank->GunSpacing / 2);
  // One volley per gun while projectiles last.
  const int32_t guns = tank->GunSpacing != 0 ? 2 : 1;
  // Each gun takes one projectile before its volley, so with limited ammunition and one projectile
  // left only the first gun fires. A GunSpacing of 4 puts the two guns at +2 and -2 on the
  // barrel's Z axis.
  for (int32_t gun = 0; gun < guns && Count(AmmoIndex) > 0; ++gun) {
    UseProjectile(*tank, AmmoIndex);
    FireVolley(*ammo, MuzzlePoint, Direction, Power, gun == 0 ? halfSpacing : -halfSpacing, IsCurrentTank);
  }
  // This runs even when no volley fired: with a count of 0 and limited ammunition, ShotsLeft
  // becomes 0.
  CountShotsLeft(*tank, *ammo, AmmoIndex);
}
