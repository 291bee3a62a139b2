#include "game/missiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/fx/fx_explosion.h"
#include "engine/fx/ps_fading_in.h"
#include "game/game_commands.h"
#include "game/napalm.h"
#include "game/weapon_kinds.h"
#include "game_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TVector3 Nose(const TItem& Item) {
  const TMatrix4 m = QuaternionToMatrix(Item.Orientation);
  return {m[0][0], m[0][1], m[0][2]};
}

class Missiles : public GameTest {
 protected:
  Missiles() { World.Extent = {1e6f, 1e6f, 1e6f}; }

  // A rocket launcher holding Ammo, installed on a tank at X.
  TTank* Launcher(std::unique_ptr<TItem> Ammo, float X = 0) {
    auto launcher = NewItem<TRocketLauncher>("Launcher", &World);
    launcher->InstalledByDefault = true;
    launcher->AddChild(std::move(Ammo));
    World.AddItem(std::move(launcher));
    EXPECT_EQ(World.AddWeaponTemplate("Launcher"), 0);
    TTank* tank = AddTank(X);
    EXPECT_TRUE(Settle(*tank));
    return tank;
  }
};

TEST_F(Missiles, AMissileBoostsOneStepATickAndFliesOnFromExactlyItsLaunchPoint) {
  auto ammo = MakeShell<TSimpleMissile>(World, "Missile");
  ammo->MissileLifeTime = 1000;
  ammo->AffectedByGlobalForce = true;
  TTank* tank = Launcher(std::move(ammo));
  EXPECT_TRUE(Settle(*AddTank(4000)));  // a tank ahead keeps the missile in play
  TWeapon& launcher = *tank->SelectedWeapon();
  launcher.Fire(0, tank->GetMuzzlePoint(), {1, 0, 0}, 800, true);
  auto& missile = dynamic_cast<TSimpleMissile&>(*launcher.LastLaunched);
  ASSERT_EQ(missile.BoostTicks, 10);
  EXPECT_FLOAT_EQ(missile.Acceleration, 78.125f);
  const TVector3 launchPoint = missile.LaunchPoint, launchVelocity = missile.LaunchVelocity;

  for (int32_t tick = 1; tick < 10; ++tick) {
    World.Tick();
    ASSERT_EQ(missile.BoostTicks, 10 - tick);
    EXPECT_NEAR(std::sqrt(VectorSqrLength(missile.Velocity)), 78.125f * float(tick + 1), 1e-2f) << tick;
  }
  World.Tick();
  EXPECT_EQ(missile.BoostTicks, -1);
  EXPECT_TRUE(VectorEqual(missile.Position, launchPoint));
  EXPECT_TRUE(VectorEqual(missile.Velocity, launchVelocity));
  // From here it is a shell fired from the launch point, its nose along its flight.
  World.Tick();
  EXPECT_TRUE(VectorEqual(missile.Position, VectorAdd(launchPoint, launchVelocity)));
  EXPECT_TRUE(VectorEqual(missile.Velocity, VectorAdd(launchVelocity, World.Gravity)));
  const TVector3 along = VectorSetLength(missile.Velocity, 1), nose = Nose(missile);
  EXPECT_NEAR(VectorDot(along, nose), 1, 1e-5f);
}

TEST_F(Missiles, AMissileAtRestKeepsItsNose) {
  auto ammo = MakeShell<TSimpleMissile>(World, "Missile");
  ammo->MissileLifeTime = 100;
  TACAmmo* missile = World.SpawnAmmo(*ammo, {0, 3000, 0}, nullptr);
  const TQuaternion turned = GetQuaternion({0, 0, 1}, 0.5f);
  missile->SetOrientation(turned);
  for (int32_t tick = 0; tick < 3; ++tick) World.Tick();
  EXPECT_FLOAT_EQ(missile->Orientation.W, turned.W);
  EXPECT_FLOAT_EQ(missile->Orientation.Z, turned.Z);
}

TEST_F(Missiles, AMissileWhoseLifeRunsOutVanishesWithoutABlast) {
  auto ammo = MakeShell<TSimpleMissile>(World, "Missile");
  ammo->MissileLifeTime = 5;
  InstallGun();
  TTank* tank = AddTank(0);
  TACAmmo* missile = World.SpawnAmmo(*ammo, {0, 5000, 0}, tank);
  missile->FiredByWeapon = true;
  EXPECT_EQ(tank->ShellsInFlight, 1);
  for (int32_t tick = 0; tick < 7; ++tick) World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
  EXPECT_EQ(tank->ShellsInFlight, 0);
  EXPECT_EQ(tank->LastImpact.Y, kNoImpactY);
}

TEST_F(Missiles, AHomingMissileFliesStraightFor90TicksAndThenTurnsOnlyTowardsAnotherTank) {
  const struct {
    bool OtherTank;
    bool Turns;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    World.ClearTanks();
    World.WeaponTemplates.clear();
    auto ammo = MakeShell<THomingMissile>(World, "Homing");
    ammo->MissileLifeTime = 1000;
    ammo->MissileMass = 1;
    ammo->EnginePower = 1;
    ammo->StartSpeed = 5;
    ammo->VisibilityRange = 100;  // cells: every tank of the map is in sight
    ammo->ExplosiveDamageRadius = 5000;  // within reach of the tanks all the way
    TTank* tank = Launcher(std::move(ammo));
    if (c.OtherTank) EXPECT_TRUE(Settle(*AddTank(3000)));
    TWeapon& launcher = *tank->SelectedWeapon();
    launcher.Fire(0, tank->GetMuzzlePoint(), {1, 0, 0}, 800, true);
    TACAmmo& missile = *launcher.LastLaunched;
    const TVector3 start = Nose(missile);
    EXPECT_NEAR(start.X, std::cos(kPi / 4), 1e-5f);
    for (int32_t tick = 0; tick < 90; ++tick) World.Tick();
    EXPECT_NEAR(VectorDot(Nose(missile), start), 1, 1e-6f) << c.OtherTank;
    for (int32_t tick = 0; tick < 10; ++tick) World.Tick();
    const float turned = std::acos(std::min(1.0f, VectorDot(Nose(missile), start)));
    if (c.Turns)
      EXPECT_NEAR(turned, 10 * 0.034906585f, 1e-3f);  // 2 degrees a tick, down towards the tank
    else
      EXPECT_NEAR(turned, 0, 1e-3f);
    EXPECT_GT(missile.Distance, 1000);
    World.Shells->Children.clear();
  }
}

TEST_F(Missiles, AHomingMissileWithNothingInSightFlyingAwayFromEveryTankBlowsUp) {
  auto ammo = MakeShell<THomingMissile>(World, "Homing");
  ammo->MissileLifeTime = 1000;
  ammo->MissileMass = 1;
  ammo->EnginePower = 1;
  ammo->StartSpeed = 5;
  ammo->VisibilityRange = 0;
  TTank* tank = Launcher(std::move(ammo));
  TWeapon& launcher = *tank->SelectedWeapon();
  launcher.Fire(0, tank->GetMuzzlePoint(), {1, 0, 0}, 800, true);
  const TACAmmo& missile = *launcher.LastLaunched;
  int32_t ticks = 0;
  TVector3 last = missile.Position;
  while (World.Shells->ChildCount() > 0 && ++ticks < 1000) {
    last = missile.Position;
    World.Tick();
  }
  // Beyond its blast's reach (400) from the tank when its straight flight of
  // 90 ticks ends: it blows up then, inside the world, instead of flying on
  // for 900 more ticks.
  EXPECT_GE(ticks, 90);
  EXPECT_LE(ticks, 92);
  EXPECT_GT(last.X, tank->Position.X + 400);
}

// A napalm missile with a "Napalm" blob holding its damage ammunition.
std::unique_ptr<TNapalmMissile> NapalmMissile(TGameWorld& World, int32_t Blobs, int32_t Timeout) {
  auto missile = MakeShell<TNapalmMissile>(World, "Napalm missile");
  missile->MissileLifeTime = 1000;
  missile->AffectedByGlobalForce = true;
  missile->SubshellsPerShoot = Blobs;
  missile->LaunchTimeout = Timeout;
  auto napalm = NewItem<TNapalm>("Napalm", &World);
  napalm->AddChild(MakeShell(World, "Napalm damage"));
  missile->AddChild(std::move(napalm));
  missile->Initialize();  // as after loading, with its children
  return missile;
}

TEST_F(Missiles, ANapalmMissileReleasesItsBlobsOnTheWayDownAndThenBursts) {
  auto ammo = NapalmMissile(World, 3, 2);
  const TItem& napalm = *ammo->FindChild("Napalm", true);
  EXPECT_EQ(napalm.Flags & (item_flag::Visible | item_flag::Processed), 0);
  TACAmmo* missile = World.SpawnAmmo(*ammo, {0, 3000, 0}, nullptr);
  missile->Velocity = {10, 20, 0};
  const auto flying = [&] {
    return std::any_of(World.Shells->Children.begin(), World.Shells->Children.end(),
                       [&](const auto& child) { return child.get() == missile; });
  };
  int32_t firstDown = -1;
  std::vector<int32_t> releases;
  for (int32_t tick = 1; tick < 100 && flying(); ++tick) {
    const int32_t blobsBefore = World.Shells->ChildCount() - 1;
    World.Tick();
    const bool still = flying();
    if (still && firstDown < 0 && missile->Velocity.Y < 0) firstDown = tick;
    if (World.Shells->ChildCount() - (still ? 1 : 0) > blobsBefore) releases.push_back(tick);
  }
  EXPECT_FALSE(flying());
  // The first blob as soon as the nose points down, then one every "Launch timeout" ticks.
  ASSERT_EQ(releases.size(), 3u);
  EXPECT_EQ(releases[0], firstDown);
  EXPECT_EQ(releases[1] - releases[0], 2);
  EXPECT_EQ(releases[2] - releases[1], 2);
  // The missile is gone after its last blob; the blobs are live and drawn, the template is not.
  for (int32_t i = 0; i < World.Shells->ChildCount(); ++i) {
    const auto* blob = dynamic_cast<const TNapalm*>(World.Shells->Child(i));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->Flags & (item_flag::Visible | item_flag::Processed), item_flag::Visible | item_flag::Processed);
  }
}

TEST_F(Missiles, ANapalmMissileThatHitsTheGroundAsItDropsItsLastBlobBurstsOnce) {
  World.ExplosionTemplates = NewItem<TItem>("Explosions", &World);
  World.ExplosionTemplates->AddChild(NewItem<TFXExplosion>("Burst", &World));
  auto ammo = NapalmMissile(World, 2, 1);
  ammo->ExplosionName = "Burst";
  static_cast<TNapalm*>(ammo->FindChild("Napalm", true))->TurnsBurning = 10;  // the blobs stay to be counted
  // Down through the ground on the tick of the first blob; the hit is found on the next, with the last blob.
  TACAmmo* missile = World.SpawnAmmo(*ammo, {0, kGround + 30, 0}, nullptr);
  missile->Velocity = {10, -50, 0};
  int32_t bursts = 0;
  for (int32_t tick = 0; tick < 5; ++tick) {
    World.Tick();
    bursts += CountOf(TakeNotifications(), game_command::ExplosionStarted);
  }
  // Both blobs are out, and the missile is gone with one burst.
  int32_t blobs = 0;
  for (int32_t i = 0; i < World.RootCount(); ++i) blobs += dynamic_cast<const TNapalm*>(World.RootItem(i)) != nullptr;
  EXPECT_EQ(blobs, 2);  // landed
  EXPECT_EQ(World.Shells->ChildCount(), 0);
  EXPECT_EQ(bursts, 1);
}

TEST_F(Missiles, ANapalmMissileWithoutItsNapalmBurstsWhereItWouldRelease) {
  auto ammo = MakeShell<TNapalmMissile>(World, "Napalm missile");
  ammo->MissileLifeTime = 1000;
  ammo->AffectedByGlobalForce = true;
  ammo->SubshellsPerShoot = 1000000;
  TACAmmo* missile = World.SpawnAmmo(*ammo, {0, 3000, 0}, nullptr);
  missile->Velocity = {10, -1, 0};
  World.Tick();
  World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
}

}  // namespace
