/*
 * Tests the energy gun's two kinds of shell: a plasma shell that bounces on the ground before it
 * explodes, and a laser whose shot is over within one tick. Plasma shells are spawned straight
 * from a template, here a subclass that counts ground contacts in a shared counter that each case
 * resets. Laser shots come from LaserTank, which puts plasma in slot 0 and a beamed laser in slot
 * 1 on a settled, active tank at X 0. The laser tests fire slot 1 through the weapon, tick once,
 * then read the last impact, the shells in flight, the beam and the target's health.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/line_3d.h"
#include "game/laser.h"
#include "game/plasma_shell.h"
#include "game/weapon_kinds.h"
#include "game_fixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A plasma shell that counts its ground contacts.
int32_t Contacts = 0;
class TCountingPlasma : public TPlasmaShell {
 public:
  static const TItemClass Class;
  using TPlasmaShell::TPlasmaShell;
  const TItemClass& GetClass() const override { return Class; }
  // The base shell runs first, so HitFlags already holds this tick's contact when it is counted;
  // the counter is shared by every instance and is not reset here.
  bool Process() override {
    const bool result = TPlasmaShell::Process();
    if (HitFlags & ammo_hit::Ground) ++Contacts;
    return result;
  }
};
const TItemClass TCountingPlasma::Class = {"TCountingPlasma", CreateItemOf<TCountingPlasma>};

class EnergyShells : public GameTest {
 protected:
  EnergyShells() { World.RegisterItemClass(TCountingPlasma::Class); }

  // An energy gun whose slot 1 is a laser with a beam, on a tank at X = 0.
  TTank* LaserTank() {
    auto gun = NewItem<TEnergyGun>("Energy gun", &World);
    gun->InstalledByDefault = true;
    gun->AddChild(MakeShell(World, "Plasma"));
    auto laser = MakeShell<TLaserShell>(World, "Laser");
    // The beam lives 20 ticks: BeamLife starts there, and the replacement test waits 25 ticks for
    // the beam to go.
    laser->LifeTime = 20;
    laser->AddChild(NewItem<T3DLine>("Beam", &World));
    laser->Initialize();
    gun->AddChild(std::move(laser));
    World.AddItem(std::move(gun));
    EXPECT_EQ(World.AddWeaponTemplate("Energy gun"), 0);
    TTank* tank = AddTank(0);
    EXPECT_TRUE(Settle(*tank));
    tank->Active = true;
    return tank;
  }
};

TEST_F(EnergyShells, APlasmaShellBouncesItsMaxBouncesAndExplodesAtTheNextContact) {
  const struct {
    int32_t MaxBounces;
    float Elasticity;
    int32_t Contacts;  // when it explodes
  } cases[] = {{2, 0.9f, 3}, {0, 0.9f, 1}, {5, 0, 1}};  // a bounce that leaves it at rest ends it
  // With 2 bounces allowed it touches the ground twice and blows up on the third contact; with
  // none allowed the first contact ends it.
  for (const auto& c : cases) {
    auto plasma = MakeShell<TCountingPlasma>(World, "Plasma");
    plasma->MaxBounces = c.MaxBounces;
    plasma->Elasticity = c.Elasticity;
    // It has no shooter and starts 1976 above the 1024 ground, so under a gravity of 1 it falls
    // for about 63 ticks, the square root of 2 × 1976.
    TACAmmo* shell = World.SpawnAmmo(*plasma, {-3000, 3000, 0}, nullptr);
    EXPECT_FALSE(shell->PostsEvents);
    shell->Velocity = {5, 0, 0};
    Contacts = 0;
    int32_t ticks = 0;
    while (World.Shells->ChildCount() > 0 && ++ticks < 2000) World.Tick();
    EXPECT_EQ(World.Shells->ChildCount(), 0) << c.MaxBounces;
    EXPECT_EQ(Contacts, c.Contacts) << c.MaxBounces << " " << c.Elasticity;
  }
}

TEST_F(EnergyShells, ALaserFollowsItsLineUntilTheGroundRisesAboveIt) {
  TTank* tank = LaserTank();
  TWeapon& gun = *tank->SelectedWeapon();
  // Level over flat ground it leaves the map; with no horizontal direction it is a miss.
  const struct {
    TVector3 Direction;
    bool Hits;
  } cases[] = {{{1, 0, 0}, false},
               {{std::cos(kPi / 6), -std::sin(kPi / 6), 0}, true},
               {{0, 1, 0}, false},
               {{0, -1, 0}, false}};
  for (const auto& c : cases) {
    const TVector3 muzzle = tank->GetMuzzlePoint(), direction = c.Direction;
    tank->LastImpact = {0, kNoImpactY, 0};
    gun.Fire(1, muzzle, direction, 50, true);
    EXPECT_EQ(tank->ShellsInFlight, 1);
    auto* beam = dynamic_cast<T3DLine*>(tank->Beams[0]);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->Parent, tank->Barrel);
    // Before the tick the beam is drawn at its full length of 20000.
    EXPECT_EQ(beam->Delta.X, 20000);
    EXPECT_EQ(tank->BeamLife, 20);
    World.Tick();
    // Resolved in one tick: gone from the world, with or without a blast.
    EXPECT_EQ(World.Shells->ChildCount(), 0) << c.Direction.X << " " << c.Direction.Y;
    EXPECT_EQ(tank->ShellsInFlight, 0) << c.Direction.X << " " << c.Direction.Y;
    if (!c.Hits) {
      EXPECT_EQ(tank->LastImpact.Y, kNoImpactY) << c.Direction.X << " " << c.Direction.Y;
      EXPECT_EQ(beam->Delta.X, 20000) << c.Direction.X << " " << c.Direction.Y;
      continue;
    }
    // Where the line meets the flat ground, to within a cell.
    const float reach = (muzzle.Y - kGround) * direction.X / -direction.Y;
    EXPECT_NEAR(tank->LastImpact.X, muzzle.X + reach, 256);
    EXPECT_NEAR(beam->Delta.X, std::hypot(reach, muzzle.Y - kGround), 300);
  }
  // The default count is 10, and each of the four shots used one, misses included.
  EXPECT_EQ(gun.Count(1), 10 - 4);
}

TEST_F(EnergyShells, ALaserEndsOnAHullInItsWayAndPassesOverTheOthers) {
  TTank* tank = LaserTank();
  TTank* other = AddTank(1500);
  ASSERT_TRUE(Settle(*other));
  TWeapon& gun = *tank->SelectedWeapon();
  const TVector3 muzzle = tank->GetMuzzlePoint();
  // The other hull spans X 1440 .. 1560 and the 60 units above the ground.
  enum TEnd { kHull, kNone, kGroundBefore };
  const struct {
    TVector3 AimedAt;
    TEnd End;
  } cases[] = {{{1500, kGround + 30, 0}, kHull}, {{1500, kGround + 200, 0}, kNone}, {{1000, kGround, 0}, kGroundBefore}};
  for (const auto& c : cases) {
    // The first direction goes through the hull at mid-height; the second passes 140 above its top
    // at X 1500.
    const TVector3 direction = VectorSetLength(VectorSub(c.AimedAt, muzzle), 1);
    tank->LastImpact = {0, kNoImpactY, 0};
    const int32_t health = other->Health;
    gun.Fire(1, muzzle, direction, 50, true);
    World.Tick();
    EXPECT_EQ(World.Shells->ChildCount(), 0) << c.AimedAt.Y;
    const float beam = dynamic_cast<T3DLine*>(tank->Beams[0])->Delta.X;
    switch (c.End) {
      case kHull: {
        // A direct hit on the hull's near side, the beam cut there.
        EXPECT_EQ(other->Health, health - 50);
        // Delta.X holds the beam's length, so the run along X to the near face at 1440, divided by
        // the direction's X part, is where the beam must be cut.
        const float across = 1440 - muzzle.X;
        EXPECT_NEAR(beam, across / direction.X, 1);
        break;
      }
      case kNone:
        EXPECT_EQ(other->Health, health);
        EXPECT_EQ(tank->LastImpact.Y, kNoImpactY);
        EXPECT_EQ(beam, 20000);
        break;
      case kGroundBefore:
        EXPECT_EQ(other->Health, health);
        ASSERT_NE(tank->LastImpact.Y, kNoImpactY);
        EXPECT_LT(tank->LastImpact.X, 1440);
        break;
    }
  }
}

TEST_F(EnergyShells, ANewLaserShotReplacesTheBeamAndAnExpiredBeamIsRemovedOnce) {
  TTank* tank = LaserTank();
  TWeapon& gun = *tank->SelectedWeapon();
  const int32_t children = tank->Barrel->ChildCount();
  gun.Fire(1, tank->GetMuzzlePoint(), {1, 0, 0}, 50, true);
  gun.Fire(1, tank->GetMuzzlePoint(), {1, 0, 0}, 50, true);
  // Two shots add only one child: the second beam takes the first one's place.
  EXPECT_EQ(tank->Barrel->ChildCount(), children + 1);
  // 25 ticks outlast the 20-tick beam; the child count back at its start shows that the expired
  // beam was removed exactly once.
  for (int32_t tick = 0; tick < 25; ++tick) World.Tick();
  EXPECT_EQ(tank->Beams[0], nullptr);
  EXPECT_EQ(tank->Barrel->ChildCount(), children);
}

}  // namespace
