/*
 * Exercises a single TTank in the game fixture: falling and settling, steering of barrel and
 * power, firing with recoil, choosing ammunition, and destruction by hit points. Tests add tanks
 * with AddTank and arm them with InstallGun or without a weapon. Most then settle the tank, set
 * Active and an aim or target power, and step World.Tick while checking the tank's fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game_fixture.h"

namespace {

// Radians per degree, for the barrel angles below.
constexpr float kDegree = std::numbers::pi_v<float> / 180;

using Tanks = GameTest;

TEST_F(Tanks, ATankFallsSettlesInTwentyTicksAndSettlesAgainWhenItsGroundIsDugAway) {
  InstallGun();
  TTank* tank = AddTank(0, kGround + 500);
  int32_t ticks = 0;
  // At most 100 ticks; while the tank is still falling, its fall velocity points down.
  while (tank->SettleState == settle_state::Unsettled && ticks < 100) {
    World.Tick();
    ++ticks;
    if (tank->SettleState == settle_state::Unsettled) {
      EXPECT_LT(tank->FallVelocity.Y, 0);
    }
  }
  ASSERT_EQ(tank->SettleState, settle_state::Settling);
  EXPECT_GT(ticks, 20);  // fell about 500 units
  int32_t settling = 0;
  while (tank->SettleState == settle_state::Settling && settling < 100) {
    World.Tick();
    ++settling;
  }
  // The settling phase lasts exactly 20 ticks.
  EXPECT_EQ(settling, 20);
  EXPECT_FLOAT_EQ(tank->Position.Y, kGround);
  EXPECT_EQ(World.CountUnsettled(), 0);

  // A crater dug under the tank lowers the ground there by more than 64.
  Island->MakeCrater(1200, 0, 0);
  const float dugGround = float(Map.GetHeight(0, 0));
  ASSERT_LT(dugGround, kGround - 64);
  World.Tick();
  // One tick is enough for the tank to leave the Settled state.
  EXPECT_NE(tank->SettleState, settle_state::Settled);
  EXPECT_EQ(World.CountUnsettled(), 1);
  ASSERT_TRUE(Settle(*tank));
  EXPECT_LT(tank->Position.Y, kGround - 64);
  // The tank comes to rest below the old ground minus 64, but no deeper than the dug ground minus
  // 64.
  EXPECT_GE(tank->Position.Y, dugGround - 64);
}

TEST_F(Tanks, SteeringTurnsTheBarrelThreeDegreesAtATimeAndAcceleratesThePower) {
  InstallGun();
  TTank* tank = AddTank(0);
  ASSERT_TRUE(Settle(*tank));
  tank->Active = true;
  const float start = tank->BarrelAngle;
  // The aim is 10 degrees past the barrel, and the barrel turns at most 3 degrees per tick.
  tank->AimAngle = start + 10 * kDegree;
  tank->TargetPower = 900;

  World.Tick();
  EXPECT_NEAR(tank->BarrelAngle, start + 3 * kDegree, 1e-5f);
  // Power starts at 800 and grows by 1, then by 6 to reach 807. The step size returns to 1 once
  // the target of 900 is reached.
  EXPECT_EQ(tank->Power, 801);
  EXPECT_EQ(tank->PowerStep, 6);
  World.Tick();
  EXPECT_EQ(tank->Power, 807);
  for (int32_t tick = 0; tick < 30; ++tick) {
    World.Tick();
    EXPECT_LE(tank->Power, 900);
  }
  EXPECT_EQ(tank->Power, 900);
  EXPECT_NEAR(tank->BarrelAngle, tank->AimAngle, 1.01f * kDegree);
  EXPECT_EQ(tank->AimStatus, aim_status::OnTarget);
  EXPECT_EQ(tank->BarrelTurn, 0);
  EXPECT_EQ(tank->PowerStep, 1);
}

TEST_F(Tanks, FiringRecoilsTheBarrelAndFiresTheRemainingShotsOfTheTurn) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell(World));
  auto& shell = static_cast<TShell&>(*ammo.back());
  // Three shots per turn, 5 ticks apart.
  shell.ShootsPerTurn = 3;
  shell.LaunchTimeout = 5;
  InstallGun(std::move(ammo));
  TTank* tank = AddTank(0);
  ASSERT_TRUE(Settle(*tank));
  tank->Active = true;
  tank->TargetPower = 60;
  TWeapon& gun = *tank->SelectedWeapon();
  const TVector3 barrelRest = tank->Barrel->Position;

  tank->Fire();
  EXPECT_TRUE(tank->Fired);
  // The count drops from 10 to 9 after the first shot, leaving two more shots for this turn.
  EXPECT_EQ(gun.Count(0), 9);
  EXPECT_EQ(tank->ShotsLeft, 2);
  ASSERT_NE(gun.LastLaunched, nullptr);
  const auto& first = static_cast<const TShell&>(*gun.LastLaunched);
  EXPECT_EQ(first.Shooter, tank);
  EXPECT_TRUE(first.FiredByWeapon);
  EXPECT_EQ(first.LaunchPower, 60);
  EXPECT_FLOAT_EQ(first.LaunchAngle, tank->AimAngle);
  EXPECT_NEAR(std::sqrt(VectorSqrLength(first.Velocity)), 60, 1e-3f);
  // Recoil pushes the barrel back by 75 units.
  EXPECT_NEAR(std::sqrt(VectorSqrLength(VectorSub(tank->Barrel->Position, barrelRest))), 75, 1e-3f);

  // Twelve ticks cover the two remaining shots with their 5-tick timeout.
  for (int32_t tick = 0; tick < 12; ++tick) World.Tick();
  EXPECT_EQ(gun.Count(0), 7);
  EXPECT_EQ(tank->AmmoLeft, 7);
  EXPECT_EQ(tank->ShotsLeft, 0);
  // ShotsFired is reset to 0 once the turn's shots are done.
  EXPECT_EQ(tank->ShotsFired, 0);
  EXPECT_EQ(tank->ShellsInFlight, 3);
  // Within 15 more ticks, the barrel is back at its resting position.
  for (int32_t tick = 0; tick < 15; ++tick) World.Tick();
  EXPECT_NEAR(tank->Barrel->Position.X, barrelRest.X, 1e-3f);
  EXPECT_NEAR(tank->Barrel->Position.Y, barrelRest.Y, 1e-3f);
}

TEST_F(Tanks, SelectionSkipsAmmunitionThatIsUsedUp) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell(World, "Empty"));
  // A count of zero makes slot 0 unusable, so selection falls on slot 1.
  static_cast<TShell&>(*ammo.back()).DefaultCount = 0;
  ammo.push_back(MakeShell(World, "Full"));
  InstallGun(std::move(ammo));
  TTank* tank = AddTank(0);
  EXPECT_EQ(tank->WeaponIndex, 0);
  EXPECT_EQ(tank->AmmoIndex, 1);
  EXPECT_EQ(tank->AmmoLeft, 10);
  ASSERT_NE(tank->CurrentAmmo, nullptr);
  EXPECT_EQ(tank->CurrentAmmo->Name, "Full");
  // Cycling in either direction finds only slot 1.
  tank->SelectWeapon(false);
  EXPECT_EQ(tank->AmmoIndex, 1);
  tank->SelectWeapon(true);
  EXPECT_EQ(tank->AmmoIndex, 1);
}

TEST_F(Tanks, ATankWithoutWeaponsSelectsNothingAndKeepsItsPower) {
  TTank* tank = AddTank(0);
  EXPECT_EQ(tank->WeaponIndex, -1);
  EXPECT_EQ(tank->CurrentAmmo, nullptr);
  ASSERT_TRUE(Settle(*tank));
  tank->Active = true;
  tank->TargetPower = 1500;
  for (int32_t tick = 0; tick < 5; ++tick) World.Tick();
  // Without a weapon, the power stays at 800 whatever the target.
  EXPECT_EQ(tank->Power, 800);
  tank->Fire();
  EXPECT_FALSE(tank->Fired);
}

TEST_F(Tanks, HitPointsOfZeroOrLessDestroyTheTank) {
  InstallGun();
  const struct {
    int32_t Health;
    bool Destroyed;
  } cases[] = {{1, false}, {0, true}, {-1, true}};
  for (const auto& c : cases) {
    TTank* tank = AddTank(0);
    tank->SetHealth(c.Health);
    EXPECT_EQ(tank->Dead, c.Destroyed) << c.Health;
    const bool listed = std::find(World.Tanks.begin(), World.Tanks.end(), tank) != World.Tanks.end();
    EXPECT_EQ(listed, !c.Destroyed) << c.Health;
    // A surviving tank is removed so the next case starts alone.
    if (!c.Destroyed) World.RemoveItem(tank);
  }
}

}  // namespace
