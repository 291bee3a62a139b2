#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class ComputerPlayer : public GameTest {
 protected:
  ComputerPlayer() { World.Extent = {100000, 100000, 100000}; }

  // A settled hard computer tank at X; with Active, it is its turn.
  TTank* Player(float X, bool Active = false) {
    TTank* tank = AddTank(X);
    EXPECT_TRUE(Settle(*tank));
    tank->Controller = tank_controller::Hard;
    tank->Active = Active;
    tank->UpdateAngles();
    return tank;
  }
  // Two general ammunition kinds (global indexes 0 and 1) with these "Max power" values.
  void InstallTwoShells(int32_t FirstMaxPower, int32_t SecondMaxPower) {
    std::vector<std::unique_ptr<TItem>> ammo;
    ammo.push_back(MakeShell(World, "First"));
    static_cast<TShell&>(*ammo.back()).MaxPower = FirstMaxPower;
    ammo.push_back(MakeShell(World, "Second"));
    static_cast<TShell&>(*ammo.back()).MaxPower = SecondMaxPower;
    InstallGun(std::move(ammo));
  }
  // Every draw of the world's random stream gives the same value, so score
  // noise and aim error are the same for every candidate.
  void FixRandom() { World.SetRandomSeed(0, 0x80000000u, 0); }
};

TEST_F(ComputerPlayer, ASolvedShotLandsOnItsTargetWithinTheIntegrationErrorWithOrWithoutWind) {
  InstallGun();
  TTank* tank = Player(-3000, true);
  tank->Controller = tank_controller::Human;  // aimed by hand here
  const TVector3 target{2500, tank->Position.Y, 0};
  for (const float wind : {0.0f, 0.3f, -0.3f}) {
    World.Wind = wind;
    tank->AimAngle = kPi / 4;
    tank->Fired = false;
    tank->LastImpact.Y = kNoImpactY;
    ASSERT_TRUE(tank->AimAt(target)) << wind;
    EXPECT_EQ(tank->AimStatus, aim_status::Solved);
    if (wind == 0) {
      // No wind: the frame is the world's and a target at the same height is met at 45 degrees.
      EXPECT_NEAR(tank->AimAngle, kPi / 4, 1e-5f);
      EXPECT_FLOAT_EQ(tank->AimPoint.X, target.X);
    }
    tank->Fire();
    for (int32_t tick = 0; tick < 1000 && World.Shells->ChildCount() > 0; ++tick) World.Tick();
    ASSERT_NE(tank->LastImpact.Y, kNoImpactY) << wind;
    // The per-tick integration runs ahead of the exact parabola by half a
    // tick of acceleration per tick flown: it lands within about two ticks of
    // its launch speed from the point.
    EXPECT_NEAR(tank->LastImpact.X, target.X, 2.0f * float(tank->TargetPower)) << wind;
  }
}

TEST_F(ComputerPlayer, ABombShellIsSolvedForItsBombToComeDownOnTheTargetWithOrWithoutWind) {
  // Its load falls from the top of its arc, on with the wind: that top, not
  // a landing of the shell itself, is placed for the bomb to meet the target.
  std::vector<std::unique_ptr<TItem>> ammo;
  auto shell = MakeShell<TBombShell>(World, "Bomb shell");
  shell->BombsCount = 1;  // one bomb, let go without a push
  shell->AddChild(MakeShell(World, "Bomb"));
  shell->Initialize();
  ammo.push_back(std::move(shell));
  InstallGun(std::move(ammo));
  TTank* tank = Player(-3000, true);
  tank->Controller = tank_controller::Human;  // aimed by hand here
  const TVector3 target{2500, tank->Position.Y, 0};
  for (const float wind : {0.0f, 0.1f, -0.1f}) {
    World.Wind = wind;
    tank->AimAngle = kPi / 4;
    tank->Fired = false;
    ASSERT_TRUE(tank->AimAt(target)) << wind;
    tank->Fire();
    float landing = NAN;  // the last place of the last thing in flight: the bomb where it hits
    for (int32_t tick = 0; tick < 1000 && World.Shells->ChildCount() > 0; ++tick) {
      landing = World.Shells->Child(World.Shells->ChildCount() - 1)->Position.X;
      World.Tick();
    }
    // Within a tick of flight, and of the shot's scatter of up to a degree.
    EXPECT_NEAR(landing, target.X, 1.5f * float(tank->TargetPower)) << wind;
  }
}

TEST_F(ComputerPlayer, ATargetAboveTheLineOfFireIsSolvedAt75Degrees) {
  InstallGun();
  TTank* tank = Player(-3000);
  const TVector3 muzzle = tank->GetMuzzlePoint();
  const float across = 1000, up = 2000;
  ASSERT_TRUE(tank->SolveShot({muzzle.X + across, muzzle.Y + up, 0}, -1, 0));
  EXPECT_EQ(tank->AimStatus, aim_status::Solved);
  EXPECT_NEAR(tank->AimAngle, tank->HighFallbackAngle, 1e-5f);
  // The parabola from the muzzle at that power passes through the point.
  const float v = float(tank->TargetPower), c = std::cos(tank->AimAngle);
  const float height = std::tan(tank->AimAngle) * across - across * across / (2 * v * v * c * c);
  EXPECT_NEAR(height, up, 40);
}

TEST_F(ComputerPlayer, ATargetOutOfRangeFallsBackTo45DegreesAtThePowerLimitAndThenToTheNextCandidate) {
  InstallTwoShells(40, 2000);
  TTank* tank = Player(-3500);
  const TVector3 muzzle = tank->GetMuzzlePoint();
  ASSERT_EQ(tank->CurrentAmmo->Name, "First");
  EXPECT_FALSE(tank->SolveShot({muzzle.X + 5000, muzzle.Y, 0}, -1, 0));
  EXPECT_EQ(tank->AimStatus, aim_status::CannotAim);
  EXPECT_NEAR(tank->AimAngle, kPi / 4, 1e-5f);
  EXPECT_EQ(tank->TargetPower, tank->PowerLimit);

  TTank* target = Player(3000);
  tank->AimAngle = kPi / 4;
  tank->AmmoPreference[1] = -100;  // the out-of-range kind is tried first
  tank->PlanTurn();
  EXPECT_EQ(tank->Target, target);
  EXPECT_EQ(tank->PlanAmmo, 1);
  EXPECT_EQ(tank->CurrentAmmo->Name, "Second");
  EXPECT_EQ(tank->AIState, 1);
  EXPECT_EQ(tank->AimStatus, aim_status::Solved);
  EXPECT_FLOAT_EQ(tank->AmmoPreference[0], 0);
  EXPECT_FLOAT_EQ(tank->AmmoPreference[1], -100);
}

TEST_F(ComputerPlayer, OfCandidatesWithEqualScoresTheOneScoredLaterIsTriedFirst) {
  InstallTwoShells(2000, 2000);
  FixRandom();
  const struct {
    float SecondPreference;
    int32_t Planned;
  } cases[] = {{0, 1}, {-1, 0}};
  for (const auto& c : cases) {
    World.ClearTanks();
    TTank* tank = Player(-3500);
    Player(3000);
    tank->AmmoPreference[1] = c.SecondPreference;
    tank->PlanTurn();
    EXPECT_EQ(tank->PlanAmmo, c.Planned) << c.SecondPreference;
  }
}

TEST_F(ComputerPlayer, ALoneTankNeverPlansButTwoTanksPlanAndFire) {
  InstallGun();
  TTank* tank = Player(-3000, true);
  for (int32_t tick = 0; tick < 100; ++tick) World.Tick();
  EXPECT_EQ(tank->AIState, 0);
  EXPECT_EQ(tank->PlanAmmo, -1);
  EXPECT_FALSE(tank->Fired);

  Player(3000);
  for (int32_t tick = 0; tick < 300 && !tank->Fired; ++tick) World.Tick();
  EXPECT_TRUE(tank->Fired);
  EXPECT_EQ(tank->PlanAmmo, 0);
}

TEST_F(ComputerPlayer, AShortShotMakesTheNextOneALobAndAMissedTankCostsTheAmmunitionPreference) {
  InstallTwoShells(2000, 2000);
  TTank* tank = Player(-3500);
  TTank* target = Player(0);
  TTank* bystander = Player(3500);
  tank->Target = target;
  tank->AimPoint = target->Position;
  tank->LastImpact = {-2000, kGround, 0};  // came down within two thirds of the way
  tank->PlanAmmo = 1;
  tank->LastHitTank = bystander;  // and hit the wrong tank
  tank->LastHitCycle = World.TurnCycle;
  tank->AimAngle = kPi / 4;
  tank->AimError = 0;
  tank->AmmoPreference[0] = -100;  // keep the plan on index 1 and the same target
  tank->AmmoPreference[1] = 0;
  FixRandom();
  tank->PlanTurn();
  ASSERT_EQ(tank->Target, target);
  EXPECT_NEAR(tank->AimAngle, 1.2217305f, 1e-5f);
  // -80 for the wrong hit, +10 recovery, -40 for being used again.
  EXPECT_FLOAT_EQ(tank->AmmoPreference[1], -100);
}

TEST_F(ComputerPlayer, AmmunitionWithoutPowerIsFiredAtOnceAndNoHarderThanItAllows) {
  InstallTwoShells(0, 0);
  TTank* tank = Player(-3500, true);
  Player(3000);
  for (int32_t tick = 0; tick < 300 && !tank->Fired; ++tick) World.Tick();
  EXPECT_TRUE(tank->Fired);
  EXPECT_EQ(tank->Power, 0);
}

TEST_F(ComputerPlayer, ATankWithoutABarrelFiresFromItsHullAlongTheAimAngle) {
  InstallGun();
  TankTemplate->Children.clear();
  TTank* tank = Player(-3000, true);
  ASSERT_EQ(tank->Barrel, nullptr);
  tank->AimAngle = kPi / 3;
  tank->TargetPower = 50;
  tank->Fire();
  ASSERT_TRUE(tank->Fired);
  const TACAmmo& shell = *tank->SelectedWeapon()->LastLaunched;
  EXPECT_NEAR(std::atan2(shell.Velocity.Y, shell.Velocity.X), kPi / 3, 0.03f);  // within the scatter
}

}  // namespace
