/*
 * These tests drive the fixture's World through tanks, turns, ticks, frames, weapon templates and
 * wind. Most of them build a scene with InstallGun and AddTank, advance it with NextTurn, Tick or
 * Frame, and drain the posted commands with TakeNotifications. The assertions then count the
 * commands by game_command code. Frame-based tests move Clock.Now by hand, 30 units per frame, so
 * that Frame has time to run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>

#include "basics/run_counters.h"
#include "engine/fx/ps_fading_in.h"
#include "engine/fx/ps_smoke.h"
#include "game/game_commands.h"
#include "game/tick_time.h"
#include "game_fixture.h"

namespace {

using GameWorldTurns = GameTest;

// New tanks are placed in World.Tanks by X, and a tank at an X already taken goes after the
// earlier one. So the order becomes farLeft (-2000), left (0), sameAsLeft (0), right (1000).
// RootItem at the tank's Index must give back the tank itself. A new tank starts with health 100,
// power 800 and score 0.
TEST_F(GameWorldTurns, TanksStayInXOrderAndAnEqualXGoesAfter) {
  InstallGun();
  TTank* left = AddTank(0);
  TTank* right = AddTank(1000);
  TTank* sameAsLeft = AddTank(0);
  TTank* farLeft = AddTank(-2000);
  EXPECT_EQ(World.Tanks, (std::vector<TTank*>{farLeft, left, sameAsLeft, right}));
  EXPECT_EQ(World.RootItem(left->Index), left);
  EXPECT_EQ(left->Health, 100);
  EXPECT_EQ(left->Power, 800);
  EXPECT_EQ(left->Score, 0);
}

// NewGame posts exactly one TurnOver. Each NextTurn then activates the next tank in X order and
// deactivates the one before it, while TurnCycle stays 1 for all three turns.
TEST_F(GameWorldTurns, NextTurnWrapsAfterTheLastTankAndStartsANewCycle) {
  InstallGun();
  TTank* tanks[] = {AddTank(-1000), AddTank(0), AddTank(1000)};
  World.NewGame();
  const auto started = TakeNotifications();
  ASSERT_EQ(CountOf(started, game_command::TurnOver), 1);

  for (int32_t turn = 0; turn < 3; ++turn) {
    World.NextTurn();
    EXPECT_EQ(World.CurrentTank, tanks[turn]);
    EXPECT_TRUE(tanks[turn]->Active);
    if (turn > 0) {
      EXPECT_FALSE(tanks[turn - 1]->Active);
    }
    EXPECT_EQ(World.TurnCycle, 1);
  }
  // The fourth NextTurn wraps to index 0, raises TurnCycle to 2 and draws a new wind within -4..4.
  World.NextTurn();
  EXPECT_EQ(World.CurrentIndex, 0);
  EXPECT_EQ(World.CurrentTank, tanks[0]);
  EXPECT_EQ(World.TurnCycle, 2);
  EXPECT_GE(World.Wind, -4);
  EXPECT_LE(World.Wind, 4);
}

// A shell template with DefaultCount 0 gives each new tank zero ammo. On its turn the tank is
// killed, taken out of Tanks, and left with no current tank. The OutOfAmmo command must be the
// last one posted, with the dead tank as its first item argument.
TEST_F(GameWorldTurns, ATankWithoutAmmunitionBlowsItselfUp) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell(World));
  static_cast<TShell&>(*ammo.back()).DefaultCount = 0;
  InstallGun(std::move(ammo));
  TTank* first = AddTank(-1000);
  TTank* second = AddTank(1000);
  EXPECT_EQ(first->AmmoLeft, 0);

  World.NextTurn();
  EXPECT_TRUE(first->Dead);
  EXPECT_EQ(World.CurrentTank, nullptr);
  EXPECT_EQ(World.Tanks, std::vector<TTank*>{second});
  EXPECT_EQ(World.RootItem(second->Index), second);
  const auto posted = TakeNotifications();
  ASSERT_EQ(CountOf(posted, game_command::OutOfAmmo), 1);
  EXPECT_EQ(ItemArg(posted.back(), 0), first);
}

// With a single tank, the first Tick posts only Winner, naming it. GameOver, with a null item,
// follows on the 240th tick and not before.
TEST_F(GameWorldTurns, WithOneTankLeftTheWinnerComesAtOnceAndGameOverAfter240Ticks) {
  InstallGun();
  TTank* survivor = AddTank(0);
  World.Tick();
  auto posted = TakeNotifications();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].Code, game_command::Winner);
  EXPECT_EQ(ItemArg(posted[0], 0), survivor);

  // The first tick already ran, so this loop adds 238 ticks (2..239). The Tick below is then the
  // 240th.
  for (int32_t tick = 2; tick < 240; ++tick) World.Tick();
  EXPECT_TRUE(TakeNotifications().empty());
  World.Tick();
  posted = TakeNotifications();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].Code, game_command::GameOver);
  EXPECT_EQ(ItemArg(posted[0], 0), nullptr);  // no current tank
}

// Both tanks reach zero health in the same tick. Tanks ends empty, and exactly one Winner is
// posted, naming one of the two.
TEST_F(GameWorldTurns, WhenTheLastTanksGoDownTogetherTheLastOfThemToGoWins) {
  InstallGun();
  TTank* first = AddTank(-1000);
  TTank* second = AddTank(1000);
  ASSERT_TRUE(Settle(*first));
  ASSERT_TRUE(Settle(*second));
  // Drops whatever settling posted, so that only the deaths' commands are counted.
  TakeNotifications();
  first->SetHealth(0);
  second->SetHealth(0);
  World.Tick();
  EXPECT_TRUE(World.Tanks.empty());
  const auto posted = TakeNotifications();
  ASSERT_EQ(CountOf(posted, game_command::Winner), 1);
  const auto winner = std::find_if(posted.begin(), posted.end(),
                                   [](const auto& command) { return command.Code == game_command::Winner; });
  const TItem* won = ItemArg(*winner, 0);
  EXPECT_TRUE(won == first || won == second);
}

// GameOver repeats every 240 ticks, so 720 ticks post it three times. RunCounters.GamesFinished
// rises only after NewGame, and then only by one however many GameOvers follow.
TEST_F(GameWorldTurns, AStartedGameCountsAsFinishedOnceHoweverOftenGameOverIsPosted) {
  InstallGun();
  AddTank(0);
  const uint64_t before = RunCounters.GamesFinished;
  auto ticks = [this](int32_t count) {
    for (int32_t tick = 0; tick < count; ++tick) World.Tick();
    return CountOf(TakeNotifications(), game_command::GameOver);
  };
  EXPECT_EQ(ticks(3 * 240), 3) << "game over again and again";
  EXPECT_EQ(RunCounters.GamesFinished, before) << "no game was started";

  World.NewGame();
  EXPECT_EQ(ticks(3 * 240), 3);
  EXPECT_EQ(RunCounters.GamesFinished, before + 1);
}

// TurnEndTick stays -1 until the tanks have settled and the current tank has fired. It then takes
// the current TickCount. The loop expects no TurnOver while 60 or fewer ticks have passed since
// then, and one per frame once more than 60 have.
TEST_F(GameWorldTurns, TheTurnEndsSixtyTicksAfterTheShotsLandedAndTheTanksSettled) {
  InstallGun();
  TTank* first = AddTank(-1000);
  AddTank(1000);
  World.NextTurn();
  World.Frame();  // the tanks are still settling: no pause yet
  EXPECT_EQ(World.TurnEndTick, -1);
  for (int32_t i = 0; i < 100; ++i) World.Tick();
  ASSERT_EQ(World.CountUnsettled(), 0);

  Clock.Now = World.ProcessTime;  // the manual ticks ran ahead of the clock
  World.Frame();
  EXPECT_EQ(World.TurnEndTick, -1);  // not fired yet
  first->Fired = true;
  World.Frame();
  const int32_t start = World.TurnEndTick;
  EXPECT_EQ(start, World.TickCount);
  TakeNotifications();
  while (World.TickCount - start <= 62) {
    Clock.Now += 30;
    World.Frame();
    EXPECT_EQ(CountOf(TakeNotifications(), game_command::TurnOver), World.TickCount - start > 60 ? 1 : 0);
  }
}

// Six cases: with and without the Shells group, each with a normal shell, a NaN X and a NaN Y.
// Every case must see exactly one TurnOver within 500 frames, that is 15000 clock units at 30 a
// frame.
TEST_F(GameWorldTurns, TheTurnEndsOnceTheShellIsGoneWithOrWithoutAShellsGroupAndForANaNShell) {
  InstallGun();
  TTank* first = AddTank(-1000);
  AddTank(1000);
  ASSERT_TRUE(Settle(*first));
  auto shellTemplate = MakeShell(World);
  TItem* group = World.Shells;
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  for (const bool withGroup : {true, false})
    for (const TVector3 position : {TVector3{0, 3000, 0}, TVector3{nan, 3000, 0}, TVector3{0, nan, 0}}) {
      // The group is restored or cleared on each pass, so that both lookup paths are covered.
      World.Shells = withGroup ? group : nullptr;
      World.NextTurn();
      World.CurrentTank->Fired = true;
      World.SpawnAmmo(*shellTemplate, position, World.CurrentTank);
      Clock.Now = World.ProcessTime;
      World.Frame();
      EXPECT_EQ(World.TurnEndTick, -1);  // the shell is in flight
      TakeNotifications();
      int32_t turnOver = 0;
      for (int32_t frame = 0; frame < 500 && !turnOver; ++frame) {
        Clock.Now += 30;
        World.Frame();
        turnOver = CountOf(TakeNotifications(), game_command::TurnOver);
      }
      EXPECT_EQ(turnOver, 1) << withGroup << " " << position.X << " " << position.Y;
    }
}

// Ammunition is numbered across weapon templates in order: A and B of the first gun are 0 and 1,
// and C of the second gun is 2. AddWeaponTemplate returns the template's index, or -1 for an
// unknown name. Index 3 is past the end, so it gives null and weapon -1. The second gun has only
// one shell, so its local index 1 maps to -1.
TEST_F(GameWorldTurns, AmmunitionIndexesCountWeaponByWeapon) {
  std::vector<std::unique_ptr<TItem>> ammo;
  ammo.push_back(MakeShell(World, "A"));
  ammo.push_back(MakeShell(World, "B"));
  InstallGun(std::move(ammo));
  auto second = NewItem<TWeapon>("Second gun", &World);
  second->AddChild(MakeShell(World, "C"));
  World.AddItem(std::move(second));
  ASSERT_EQ(World.AddWeaponTemplate("Second gun"), 1);
  EXPECT_EQ(World.AddWeaponTemplate("No such gun"), -1);

  int32_t weapon, ammoIndex;
  ASSERT_NE(World.GetAmmoByIndex(2, weapon, ammoIndex), nullptr);
  EXPECT_EQ(World.GetAmmo(2)->Name, "C");
  EXPECT_EQ(weapon, 1);
  EXPECT_EQ(ammoIndex, 0);
  EXPECT_EQ(World.GlobalAmmoIndex(0, 1), 1);
  EXPECT_EQ(World.GetAmmoByIndex(3, weapon, ammoIndex), nullptr);
  EXPECT_EQ(weapon, -1);
  EXPECT_EQ(World.GlobalAmmoIndex(1, 1), -1);
}

// Times from a damaged scene beyond the integers saturate.
TEST_F(GameWorldTurns, SecondsAndTicksConvertRoundedAndSaturate) {
  // With a tick length of 30, 3 seconds give 3000 / 30 = 100 ticks, and 150 ticks give 4500, which
  // is 4.5 seconds.
  World.TickLength = 30;
  EXPECT_EQ(SecondsToTicks(&World, 3), 100);
  EXPECT_EQ(TicksToSeconds(&World, 150), 5);  // 4.5 rounds up
  World.TickLength = 1;
  EXPECT_EQ(SecondsToTicks(&World, std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SecondsToTicks(&World, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
  // 1000000 ticks of the largest tick length overflow int32, so the result is clamped to its
  // maximum.
  World.TickLength = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(TicksToSeconds(&World, 1000000), std::numeric_limits<int32_t>::max());
}

// ChangeWind sets the X acceleration of every listed system, and of its smoke child, to Wind *
// 0.7. Removing a system that was never listed leaves the list alone.
TEST_F(GameWorldTurns, WindAffectedSystemsTakeTheNewDriftAndLeaveTheListWhenDeleted) {
  TItem* fire = World.AddItem(NewItem<TPSFire>("Fire", &World));
  TItem* smoke = fire->AddChild(NewItem<TPSSmoke>("Smoke", &World));
  auto* system = static_cast<TPSFire*>(fire);
  World.AddWindAffected(system);
  auto unlisted = NewItem<TPSFire>("Other", &World);
  World.RemoveWindAffected(unlisted.get());
  ASSERT_EQ(World.WindAffected.size(), 1u);
  for (int32_t turn = 0; turn < 20; ++turn) {
    World.ChangeWind();
    EXPECT_EQ(system->Acceleration.X, World.Wind * 0.7f);
    EXPECT_EQ(static_cast<TPSSmoke*>(smoke)->Acceleration.X, World.Wind * 0.7f);
  }
  // Deletion is deferred, and only FlushDeletions takes the item off WindAffected. The ChangeWind
  // after it must not reach the deleted system.
  World.DeleteLater(fire, death_flag::Destroy);
  World.FlushDeletions();
  EXPECT_TRUE(World.WindAffected.empty());
  World.ChangeWind();  // nothing left to touch
}

}  // namespace
