// A small game world for the game tests: flat ground of height 1024 on a
// 32 x 4 cell map, the Shells and Traces groups, a tank template with a box
// hull and a barrel, and a standard gun whose ammunition the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/shells.h"
#include "game/tank.h"
#include "game/weapon.h"
#include "terrain/map_fixture.h"
#include "world/world_fixture.h"

inline constexpr float kGround = 16 * 64;  // height of the flat ground

// A shell of radius 10 with the usual settings of a standard shell.
template <typename TKind = TShell>
std::unique_ptr<TKind> MakeShell(TWorld& World, std::string_view Name = "Shell") {
  auto shell = NewItem<TKind>(Name, &World);
  shell->AddCollisionVolume(NewCollisionVolume(ckSphere, {0, 0, 0}, {10, 10, 10}));
  shell->Damage = 50;
  shell->ExplosiveDamageRadius = 400;
  shell->MaxPower = 2000;
  shell->DefaultCount = 10;
  shell->ShootsPerTurn = 1;
  shell->ShellsPerShoot = 1;
  shell->UseDifficulty = 1;
  return shell;
}

// A command taken from a queue with its item arguments resolved.
struct TPostedCommand {
  int32_t Code;
  TCommand Raw;
};

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    FillMap(Map, [](int32_t, int32_t) { return 16u; });
    Island->SetMap(&Map);
    World.Ground = Island.get();
    World.Paused = false;
    World.Gravity = {0, -1, 0};
    World.SetRandomSeed(0, 12345, 1);
    World.Shells = World.AddItem(NewItem<TItem>("Shells", &World));
    World.Traces = World.AddItem(NewItem<TItem>("Traces", &World));

    TankTemplate->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 30, 0}, {60, 30, 40}));
    auto barrel = NewItem<TItem>("Barrel", &World);
    barrel->AddCollisionVolume(NewCollisionVolume(ckSphere, {40, 0, 0}, {40, 40, 40}));
    barrel->SetPosition({0, 60, 0});
    TankTemplate->AddChild(std::move(barrel));
    TankTemplate->MaxHitPoints = 100;
    World.AddTankTemplate(TankTemplate.get());
  }

  // Installs a standard gun holding the given ammunition templates.
  TWeapon* InstallGun(std::vector<std::unique_ptr<TItem>> Ammo) {
    auto gun = NewItem<TWeapon>("Standard gun", &World);
    gun->InstalledByDefault = true;
    for (auto& ammo : Ammo) gun->AddChild(std::move(ammo));
    World.AddItem(std::move(gun));
    const int32_t index = World.AddWeaponTemplate("Standard gun");
    return index < 0 ? nullptr : World.WeaponTemplates[size_t(index)].get();
  }
  TWeapon* InstallGun() {
    std::vector<std::unique_ptr<TItem>> ammo;
    ammo.push_back(MakeShell(World));
    return InstallGun(std::move(ammo));
  }

  TTank* AddTank(float X, float Y = kGround) { return World.AddTank(0, {X, Y, 0}); }

  // Ticks until the tank has settled (at most Limit ticks); false if it did not.
  bool Settle(const TTank& Tank, int32_t Limit = 200) {
    for (int32_t i = 0; i < Limit && Tank.SettleState != settle_state::Settled; ++i) World.Tick();
    return Tank.SettleState == settle_state::Settled;
  }

  // Takes every notification, resolving item arguments with ItemArgs of each code.
  std::vector<TPostedCommand> TakeNotifications() {
    std::vector<TPostedCommand> taken;
    for (int32_t i = 0; i < World.Notifications.Count(); ++i)
      taken.push_back({World.Notifications[i].Code, World.Notifications[i]});
    World.Notifications.Reset();
    return taken;
  }
  TItem* ItemArg(const TPostedCommand& Command, int32_t Arg) { return World.ItemRefs.Get(Command.Raw.Args[Arg]); }
  static int32_t CountOf(const std::vector<TPostedCommand>& List, int32_t Code) {
    int32_t n = 0;
    for (const auto& c : List) n += c.Code == Code;
    return n;
  }

  TManualClock Clock;
  TGameWorld World{nullptr, {}, {}, Clock.Function()};
  THCNMap Map{32, 4, 256};
  std::unique_ptr<TIslandLandcape> Island = NewItem<TIslandLandcape>("Island", &World);
  std::unique_ptr<TTank> TankTemplate = NewItem<TTank>("Tank", &World);
};
