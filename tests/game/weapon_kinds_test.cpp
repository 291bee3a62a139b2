/*
 * Tests the weapon subclasses (standard gun, energy gun and rocket launcher) and the MissileBoost
 * helper, all firing in the fixture's world. The Weapons fixture registers two fake missile
 * classes. ArmedTank builds a weapon of the wanted kind around the given ammunition, installs it
 * as weapon template 0, and returns a settled, active tank with a target power of 60. TFakeMissile
 * fixes its jitter at zero and its boost distance at 4096 and records the boost the launcher
 * passes in, so launch values can be checked exactly.
 */
#include "game/weapon_kinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A missile as the rocket launcher sees it, with a fixed jitter and boost length.
class TFakeMissile : public TACAmmo, public TLaunchedMissile {
 public:
  static const TItemClass Class;
  using TACAmmo::TACAmmo;
  const TItemClass& GetClass() const override { return Class; }
  float LaunchZJitter() const override { return 0; }
  float LaunchYJitter() const override { return 0; }
  float BoostDistance() const override { return 4096; }
  void StartBoost(const TMissileBoost& Boost) override { Started = Boost; }
  // The last boost handed to StartBoost; it stays zeroed until the launcher calls it.
  TMissileBoost Started{};
};
const TItemClass TFakeMissile::Class = {"TFakeMissile", CreateItemOf<TFakeMissile>};

class TFakeHomingMissile : public TFakeMissile {
 public:
  static const TItemClass Class;
  using TFakeMissile::TFakeMissile;
  const TItemClass& GetClass() const override { return Class; }
  void Initialize() override {
    TFakeMissile::Initialize();
    // Only the ammunition kind differs from TFakeMissile.
    AmmoKind = ammo_kind::HomingMissile;
  }
};
const TItemClass TFakeHomingMissile::Class = {"TFakeHomingMissile", CreateItemOf<TFakeHomingMissile>};

class Weapons : public GameTest {
 protected:
  Weapons() {
    // Both fake classes are registered with the world alongside its other item classes.
    World.RegisterItemClass(TFakeMissile::Class);
    World.RegisterItemClass(TFakeHomingMissile::Class);
  }

  // A weapon of class TKind holding the given ammunition, installed, with one tank ready to fire.
  template <typename TKind>
  TTank* ArmedTank(std::vector<std::unique_ptr<TItem>> Ammo, float X = 0) {
    auto weapon = NewItem<TKind>("Gun", &World);
    weapon->InstalledByDefault = true;
    for (auto& ammo : Ammo) weapon->AddChild(std::move(ammo));
    World.AddItem(std::move(weapon));
    // The new gun must become weapon template 0.
    EXPECT_EQ(World.AddWeaponTemplate("Gun"), 0);
    TTank* tank = AddTank(X);
    EXPECT_TRUE(Settle(*tank));
    tank->Active = true;
    tank->TargetPower = 60;
    return tank;
  }
  // Number of projectiles currently in World.Shells.
  int32_t Flying() const { return World.Shells->ChildCount(); }
};

TEST_F(Weapons, ASecondGunFiresItsVolleyOnlyWhileProjectilesLast) {
  // The second gun sits 100 units from the first along Z.
  TankTemplate->GunSpacing = 100;
  const struct {
    int32_t Count;
    int32_t Volleys;
  } cases[] = {{1, 1}, {3, 2}};
  float x = -2000;
  for (const auto& c : cases) {
    // Clearing the templates lets each case's gun become template 0 again.
    World.WeaponTemplates.clear();
    std::vector<std::unique_ptr<TItem>> ammo;
    ammo.push_back(MakeShell(World));
    static_cast<TShell&>(*ammo.back()).DefaultCount = c.Count;
    static_cast<TShell&>(*ammo.back()).ShellsPerShoot = 2;
    // The tank for each case stands 2000 further along X, first at 0 and then at 2000.
    TTank* tank = ArmedTank<TSTDGun>(std::move(ammo), x += 2000);
    const int32_t before = Flying();
    tank->Fire();
    EXPECT_EQ(Flying() - before, 2 * c.Volleys) << c.Count;
    EXPECT_EQ(tank->SelectedWeapon()->Count(0), c.Count - c.Volleys);
    if (c.Volleys == 2) {
      // Shells at before and before + 2 are the first shells of each volley.
      const float z0 = World.Shells->Child(before)->Position.Z, z1 = World.Shells->Child(before + 2)->Position.Z;
      EXPECT_NEAR(std::fabs(z0 - z1), 100, 1e-3f);
    }
  }
}

TEST_F(Weapons, FurtherShotsOfATurnAreLimitedByTheProjectilesLeft) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell(World));
  auto& shell = static_cast<TShell&>(*ammo.back());
  shell.ShootsPerTurn = 3;
  shell.DefaultCount = 2;
  TTank* tank = ArmedTank<TSTDGun>(std::move(ammo));
  tank->Fire();
  // Three shots are wanted but only two projectiles exist, so after the first shot one remains.
  EXPECT_EQ(tank->ShotsLeft, 1);
  EXPECT_EQ(tank->ShotsFired, 1);
}

TEST_F(Weapons, TheEnergyGunFiresPlasmaFromSlotsZeroAndThreeAndNothingFromOthers) {
  std::vector<std::unique_ptr<TItem>> ammo;
  for (int32_t slot = 0; slot < 6; ++slot) ammo.push_back(MakeShell(World, "Slot" + std::to_string(slot)));
  TTank* tank = ArmedTank<TEnergyGun>(std::move(ammo));
  TWeapon& gun = *tank->SelectedWeapon();
  for (int32_t slot = 0; slot < 6; ++slot) {
    const int32_t before = Flying();
    // Each slot is fired directly from the gun with power 50.
    gun.Fire(slot, tank->GetMuzzlePoint(), {1, 0, 0}, 50, true);
    const bool plasma = slot == 0 || slot == 3;
    EXPECT_EQ(Flying() - before, plasma ? 1 : 0) << slot;
    // Only plasma slots use up a unit of their count of 10.
    EXPECT_EQ(gun.Count(slot), plasma ? 9 : 10) << slot;
  }
}

TEST_F(Weapons, TheRocketLauncherBoostsAMissileAlongTheBarrel) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell<TFakeMissile>(World, "Missile"));
  ammo.push_back(MakeShell<TFakeHomingMissile>(World, "Homing"));
  ammo.push_back(MakeShell(World, "Plain"));
  TTank* tank = ArmedTank<TRocketLauncher>(std::move(ammo));
  TWeapon& launcher = *tank->SelectedWeapon();
  const TVector3 muzzle = tank->GetMuzzlePoint();
  const TVector3 nose{std::cos(kPi / 4), std::sin(kPi / 4), 0};

  launcher.Fire(0, muzzle, {1, 0, 0}, 64, true);
  auto& missile = dynamic_cast<TFakeMissile&>(*launcher.LastLaunched);
  EXPECT_EQ(missile.Shooter, tank);
  EXPECT_TRUE(missile.FiredByWeapon);
  // Acceleration = power² / (2 · distance): 64 · 64 / 8192 = 0.5, and BoostTicks = 64 / 0.5 = 128.
  EXPECT_FLOAT_EQ(missile.Started.Acceleration, 64.0f * 64 / (2 * 4096));
  EXPECT_EQ(missile.Started.BoostTicks, 128);
  // The launch point lies 4096 along the nose at 45 degrees, not along the {1, 0, 0} passed to
  // Fire.
  EXPECT_NEAR(missile.Started.LaunchPoint.X, muzzle.X + nose.X * 4096, 1e-2f);
  EXPECT_NEAR(missile.Started.LaunchVelocity.Y, nose.Y * 64, 1e-3f);
  // The starting velocity is one tick of acceleration along the nose.
  EXPECT_NEAR(missile.Velocity.X, nose.X * missile.Started.Acceleration, 1e-4f);
  EXPECT_EQ(launcher.Count(0), 9);

  launcher.Fire(1, muzzle, {1, 0, 0}, 64, true);
  const TACAmmo& homing = *launcher.LastLaunched;
  // The homing missile is left still and is not marked as fired by the weapon.
  EXPECT_FALSE(homing.FiredByWeapon);
  EXPECT_EQ(VectorSqrLength(homing.Velocity), 0);

  launcher.Fire(2, muzzle, {1, 0, 0}, 64, true);
  // A plain shell leaves along the nose at the full power of 64.
  EXPECT_NEAR(launcher.LastLaunched->Velocity.X, nose.X * 64, 1e-3f);
  EXPECT_NEAR(launcher.LastLaunched->Velocity.Y, nose.Y * 64, 1e-3f);
}

TEST(MissileBoost, PowerBelowOneCountsAsOne) {
  // Power 0 counts as 1, so Acceleration = 1 / 8192 and BoostTicks = 1 / (1 / 8192) = 8192.
  const TMissileBoost boost = MissileBoost({0, 0, 0}, {1, 0, 0}, 0, 4096);
  EXPECT_EQ(boost.BoostTicks, 8192);
  EXPECT_GT(boost.Acceleration, 0);
}

}  // namespace
