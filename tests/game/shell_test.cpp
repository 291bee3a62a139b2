/*
 * Drives single projectiles through World.Tick in the game fixture and checks flight integration,
 * what a shell passes through, kill and score bookkeeping, and how cluster and bomb shells split.
 * Each test builds a shell template, spawns a copy with World.SpawnAmmo at a position and with a
 * shooter, then ticks the world. It then inspects World.Shells, the tanks and the notifications
 * taken from the fixture. TFakeTree is registered under the class name TRCTree so that the
 * shooting tests can place a tree-class item in the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_commands.h"
#include "game_fixture.h"

namespace {

// Stands in for the island's trees, which shells fly through.
class TFakeTree : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }
};
// The class entry pairs the name TRCTree with a factory that makes a TFakeTree.
const TItemClass TFakeTree::Class = {"TRCTree", CreateItemOf<TFakeTree>};

using Shells = GameTest;

// Linear scan of the world's top-level items; it is needed once World.Shells is null and spawned
// shells become root items.
bool IsRootItem(const TWorld& World, const TItem* Item) {
  for (int32_t i = 0; i < World.RootCount(); ++i)
    if (World.RootItem(i) == Item) return true;
  return false;
}

TEST_F(Shells, AShellFollowsThePerTickIntegrationUnderGravityAndWind) {
  // Gravity on Z and wind on X are non-zero, so every component of the integration is exercised.
  World.Gravity = {0, -0.8f, 0.05f};
  World.Wind = 0.25f;
  auto shellTemplate = MakeShell(World);
  TACAmmo* shell = World.SpawnAmmo(*shellTemplate, {-2000, 5000, 0}, nullptr);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->Parent, World.Shells);
  // The velocity is set after spawning, and the reference copies p and v start from the same
  // values.
  TVector3 p = shell->Position, v = shell->Velocity = {37.5f, 20.25f, 1.5f};
  float distance = 0;
  // Reference order for each tick: distance adds the current speed, position adds the old
  // velocity, and then velocity gains gravity plus wind on X only. Exact float equality holds only
  // if the shell performs the same operations in the same order.
  for (int32_t tick = 0; tick < 40; ++tick) {
    World.Tick();
    distance += std::sqrt(VectorSqrLength(v));
    p = VectorAdd(p, v);
    v = VectorAdd(v, World.Gravity);
    v.X += World.Wind;
    ASSERT_EQ(shell->Position.X, p.X) << tick;
    ASSERT_EQ(shell->Position.Y, p.Y) << tick;
    ASSERT_EQ(shell->Position.Z, p.Z) << tick;
  }
  EXPECT_EQ(shell->Velocity.X, v.X);
  // Distance is the sum of per-tick speeds; the first tick alone adds sqrt(37.5² + 20.25² + 1.5²),
  // about 42.65.
  EXPECT_EQ(shell->Distance, distance);
  EXPECT_EQ(shell->HitFlags, 0);
}

TEST_F(Shells, AShellTouchingItsShooterATreeOrASiblingFliesOn) {
  World.Shells = nullptr;  // shells become root items, which shells sweep against
  World.Gravity = {0, 0, 0};
  auto shellTemplate = MakeShell(World);
  InstallGun();
  TTank* shooter = AddTank(-1000);
  TTank* other = AddTank(1000);
  ASSERT_TRUE(Settle(*shooter));
  auto tree = NewItem<TFakeTree>("Tree", &World);
  tree->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {50, 50, 50}));
  // The tree's sphere of radius 50 sits exactly at the point where the shells are spawned.
  tree->SetPosition({-1000, kGround + 30, 0});
  World.AddItem(std::move(tree));

  const TVector3 insideShooter{-1000, kGround + 30, 0};
  // Both shells start inside the shooter, the tree and each other at once.
  TACAmmo* first = World.SpawnAmmo(*shellTemplate, insideShooter, shooter);
  TACAmmo* second = World.SpawnAmmo(*shellTemplate, insideShooter, shooter);
  for (int32_t tick = 0; tick < 3; ++tick) World.Tick();
  EXPECT_TRUE(IsRootItem(World, first));
  EXPECT_TRUE(IsRootItem(World, second));
  // Touching the tree is recorded as an item hit, but the shell does not explode.
  EXPECT_NE(first->HitFlags & ammo_hit::Item, 0);
  EXPECT_FALSE(first->Exploded);
  // The shooter takes no damage from its own shells touching it.
  EXPECT_EQ(shooter->Health, 100);
  EXPECT_EQ(shooter->ShellsInFlight, 2);

  // Another tank is hit.
  TACAmmo* third = World.SpawnAmmo(*shellTemplate, {1000, kGround + 30, 0}, shooter);
  // Two ticks are enough for the shell spawned at the other tank to hit it and be removed.
  World.Tick();
  World.Tick();
  EXPECT_FALSE(IsRootItem(World, third));
  EXPECT_EQ(other->Health, 50);
  // The count is back to 2 after the third shell was counted and then removed by its hit.
  EXPECT_EQ(shooter->ShellsInFlight, 2);
  EXPECT_EQ(shooter->LastHitTank, other);
}

// A shell lands beside a tank with 10 hit points, fired by that tank itself
// or by the other one.
class ShellKills : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShellKills, AKillCountsButOnlyAnotherTanksKillEarnsPoints) {
  const bool ownShell = GetParam();
  InstallGun();
  TTank* victim = AddTank(-1000);
  TTank* other = AddTank(1500);
  ASSERT_TRUE(Settle(*victim));
  // Ten hit points, so a single shell is enough to kill.
  victim->SetHealth(10);
  TTank* shooter = ownShell ? victim : other;
  TACAmmo* shell =
      World.SpawnAmmo(*World.WeaponTemplates[0]->Child(0), {-900, kGround + 200, 0}, shooter);
  // It falls straight down at 60 per tick, marked as launched by a weapon.
  shell->Velocity = {0, -60, 0};
  shell->FiredByWeapon = true;
  // Ticks until the shell is gone, with at most 10 ticks.
  for (int32_t tick = 0; tick < 10 && World.Shells->ChildCount() > 0; ++tick) World.Tick();
  ASSERT_EQ(World.Shells->ChildCount(), 0);

  EXPECT_TRUE(victim->Dead);
  // The destroyed tank is taken out of World.Tanks.
  EXPECT_EQ(World.Tanks, std::vector<TTank*>{other});
  EXPECT_EQ(shooter->Kills, 1);
  // LastImpact has moved away from the kNoImpactY marker value.
  EXPECT_NE(shooter->LastImpact.Y, kNoImpactY);
  const auto posted = TakeNotifications();
  ASSERT_EQ(CountOf(posted, game_command::TankDestroyed), 1);
  for (const auto& command : posted) {
    if (command.Code == game_command::TankDestroyed) {
      EXPECT_EQ(ItemArg(command, 0), victim);
      // Argument 0 is the victim and argument 1 the shooter, even when both are the same tank.
      EXPECT_EQ(ItemArg(command, 1), shooter);
    }
  }
  if (ownShell) {
    // A self-kill still counts in Kills, but it earns no score and posts no Points command.
    EXPECT_EQ(shooter->Score, 0);
    EXPECT_EQ(CountOf(posted, game_command::Points), 0);
  } else {
    // The bonus, and the damage weighted by the distance flown.
    EXPECT_GT(shooter->Score, 2000);
    EXPECT_LT(shooter->Score, 2020);
    ASSERT_EQ(CountOf(posted, game_command::Points), 1);
    for (const auto& command : posted)
      if (command.Code == game_command::Points) {
        // Args[1] carries the points, and Args[0] refers to a TVector3 held in World.TempStore.
        EXPECT_EQ(command.Raw.Args[1], shooter->Score);
        EXPECT_TRUE(World.TempStore.TakeValue<TVector3>(command.Raw.Args[0]));
      }
  }
}

// Runs the test once with the victim's own shell (true) and once with the other tank's shell
// (false).
INSTANTIATE_TEST_SUITE_P(OwnOrOther, ShellKills, ::testing::Bool());

TEST_F(Shells, AClusterShellBurstsIntoGrenadesWhereItLands) {
  auto cluster = MakeShell<TSeparatingShell>(World, "Cluster");
  cluster->SubshellsPerShoot = 3;
  cluster->SpreadAngle = 30;
  cluster->GrenadesJitter = 20;
  cluster->AddChild(MakeShell(World, "Grenade"));
  InstallGun();
  TTank* shooter = AddTank(1000);
  TACAmmo* shell = World.SpawnAmmo(*cluster, {0, kGround + 150, 0}, shooter);
  shell->Velocity = {-20, -40, 0};
  // In the freshly spawned copy, the grenade child is not yet marked Processed.
  EXPECT_EQ(shell->Child(0)->Flags & item_flag::Processed, 0);

  int32_t ticks = 0;
  // Ticks while the cluster shell is still first in World.Shells, with at most 10 ticks; while it
  // flies it is the only shell.
  while (World.Shells->Child(0) == shell && ticks < 10) {
    ++ticks;
    World.Tick();
    if (World.Shells->Child(0) == shell) {
      EXPECT_EQ(World.Shells->ChildCount(), 1);
    }
  }
  // The cluster shell is replaced by exactly SubshellsPerShoot grenades.
  ASSERT_EQ(World.Shells->ChildCount(), 3);
  EXPECT_GT(ticks, 2);
  // Each grenade counts as in flight; the burst cluster shell is no longer counted.
  EXPECT_EQ(shooter->ShellsInFlight, 3);
  for (int32_t i = 0; i < 3; ++i) {
    const auto& grenade = dynamic_cast<const TACAmmo&>(*World.Shells->Child(i));
    EXPECT_EQ(grenade.Name, "Grenade");
    EXPECT_LT(grenade.Velocity.X, 0);  // along the flight
    // The grenades move upward even though the cluster shell was falling at -40.
    EXPECT_GT(grenade.Velocity.Y, 0);
    // Sideways speed stays within a quarter of the forward speed.
    EXPECT_LE(std::fabs(grenade.Velocity.Z), 0.25f * std::fabs(grenade.Velocity.X));
    EXPECT_GT(grenade.Distance, 0);
  }
}

TEST_F(Shells, ABombShellDropsItsBombsOnceAtTheTopOfItsArc) {
  auto bombs = MakeShell<TBombShell>(World, "Bombs");
  bombs->BombsCount = 4;
  bombs->BombsJitter = 10;
  bombs->AddChild(MakeShell(World, "Bomb"));
  // The bomb shell spawns high above the ground with no shooter.
  TACAmmo* shell = World.SpawnAmmo(*bombs, {0, 3000, 0}, nullptr);
  EXPECT_EQ(shell->AmmoKind, ammo_kind::BombShell);
  // A positive Y velocity makes the shell rise first.
  shell->Velocity = {10, 5, 0};
  for (int32_t tick = 1; tick <= 5; ++tick) {
    World.Tick();
    ASSERT_EQ(World.Shells->ChildCount(), 1) << tick;
  }
  World.Tick();  // the velocity turns downwards in this tick
  // BombsCount bombs replace the carrier.
  ASSERT_EQ(World.Shells->ChildCount(), 4);
  // The count stays at 4 for ten more ticks, so the drop happens only once.
  for (int32_t tick = 0; tick < 10; ++tick) {
    World.Tick();
    EXPECT_EQ(World.Shells->ChildCount(), 4);
  }
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(World.Shells->Child(i)->Name, "Bomb");
}

// A damaged scene can hold a bomb shell without its bomb template.
TEST_F(Shells, ABombShellWithoutABombTemplateDropsNothing) {
  auto bombs = MakeShell<TBombShell>(World, "Bombs");
  bombs->BombsCount = 4;
  TACAmmo* shell = World.SpawnAmmo(*bombs, {0, 3000, 0}, nullptr);
  // The velocity is already downward, so the drop happens on the first tick; with no bomb child
  // nothing is spawned, and the carrier is still removed.
  shell->Velocity = {10, -5, 0};
  World.Tick();
  EXPECT_EQ(World.Shells->ChildCount(), 0);
}

}  // namespace
