/*
 * Loads the game's JSON templates from the data folder and checks what InstallGameTemplates builds
 * from them: three weapons in order, an armed tank, headless explosion templates, and error
 * messages for each kind of bad input. Install reads every source in the folder and turns each
 * into items with ItemsFromJson. It then passes all items and the fixture's world to
 * InstallGameTemplates, which returns the tank template through Tank. A failure at any step
 * returns false, with the message left in Error.
 */
#include "game/template_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "basics/json.h"
#include "game/explosion.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/weapon.h"
#include "game/weapon_kinds.h"

namespace {

// The templates folder inside the data directory given to the build.
constexpr const char* kTemplates = RC_DATA_DIR "/templates";

class GameTemplates : public ::testing::Test {
 protected:
  // The default leaves meshes out, so the templates load without mesh resources.
  bool Install(const TTemplateOptions& Options = {.WithoutMeshes = true}) {
    std::vector<TJsonValue> sources;
    TItemList items;
    if (!ReadTemplateFolder(kTemplates, sources, Error)) return false;
    // Stops at the first source that cannot be built, without installing anything.
    for (const TJsonValue& source : sources)
      if (!ItemsFromJson(World, source, Options, items, Error)) return false;
    return InstallGameTemplates(World, std::move(items), Tank, Error);
  }
  TJsonValue Parse(std::string_view Text) {
    TJsonValue value;
    std::string error;
    EXPECT_TRUE(ParseJson(Text, value, error)) << error;
    return value;
  }

  TGameWorld World{nullptr};
  std::unique_ptr<TTank> Tank;
  std::string Error;
};

TEST_F(GameTemplates, TheGameTemplatesGiveThreeWeaponsInOrderAndAnArmedTank) {
  ASSERT_TRUE(Install()) << Error;
  ASSERT_EQ(World.WeaponTemplates.size(), 3u);
  EXPECT_NE(dynamic_cast<TSTDGun*>(World.WeaponTemplates[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TEnergyGun*>(World.WeaponTemplates[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TRocketLauncher*>(World.WeaponTemplates[2].get()), nullptr);
  ASSERT_NE(Tank, nullptr);
  // The installed tank is the world's only tank template.
  EXPECT_EQ(World.TankTemplates, std::vector<TTank*>{Tank.get()});
  EXPECT_EQ(Tank->MaxHitPoints, 200);
  ASSERT_EQ(Tank->ChildCount(), 2);
  EXPECT_EQ(Tank->Child(0)->Name, "Barrel");
  EXPECT_EQ(Tank->Child(1)->Name, "Damage smoke");

  // Every ammunition the standard gun holds can be fired; the shells of the
  // kill-shot slot hit hardest and those for weak targets reach farthest.
  const TWeapon& gun = *World.WeaponTemplates[0];
  // The standard gun holds 10 ammunition kinds, indexed the same way by gun.Ammo and
  // World.GetAmmo.
  ASSERT_EQ(gun.AmmoKinds, 10);
  int32_t hardest = 0, farthest = 0;
  for (int32_t i = 0; i < gun.AmmoKinds; ++i) {
    const TACAmmo& ammo = *gun.Ammo(i);
    EXPECT_EQ(World.GetAmmo(i), &ammo);
    EXPECT_GT(gun.Counts[size_t(i)], 0) << ammo.Name;
    EXPECT_GT(ammo.MaxPower, 0) << ammo.Name;
    // With strict comparisons, the earliest index wins a tie.
    if (ammo.Damage > World.GetAmmo(hardest)->Damage) hardest = i;
    if (ammo.MaxPower > World.GetAmmo(farthest)->MaxPower) farthest = i;
  }
  EXPECT_EQ(hardest, 7);
  EXPECT_EQ(farthest, 5);
}

TEST_F(GameTemplates, HeadlessEffectsKeepTheirTimingWithoutTheirParts) {
  ASSERT_TRUE(Install({.WithoutMeshes = true, .WithoutEffects = true})) << Error;
  ASSERT_NE(World.ExplosionTemplates, nullptr);
  EXPECT_EQ(World.FindItem("Explosions", false), nullptr);  // taken out of the scene
  const auto* big = dynamic_cast<const TExplosion*>(World.ExplosionTemplates->FindChild("BigExp", true));
  ASSERT_NE(big, nullptr);
  EXPECT_GT(big->ExplosionSize, 0);
  EXPECT_GT(big->LifeTime, big->SmokeDelay);
  // Without effects, the visual Core and Shockwave parts are not built, but the timing fields
  // remain.
  EXPECT_EQ(big->Core, nullptr);
  EXPECT_EQ(big->Shockwave, nullptr);
  EXPECT_NE(big->FindChild("Debris", false), nullptr);  // debris is played, not only seen
  const TItem* trace = World.GetAmmo(0)->FindChild("ShellTrace", false);
  ASSERT_NE(trace, nullptr);
  // The shell trace item stays but loses its children.
  EXPECT_EQ(trace->ChildCount(), 0);
}

TEST_F(GameTemplates, MeshResourcesAreLeftOutOnlyWhenAsked) {
  EXPECT_FALSE(Install({.WithoutMeshes = false}));
  // Asking for meshes fails, and the error text contains "no resource".
  EXPECT_NE(Error.find("no resource"), std::string::npos) << Error;
}

TEST_F(GameTemplates, ASourceThatCannotBeBuiltSaysWhere) {
  TItemList items;
  const TJsonValue source = Parse(R"({"items": [{"class": "TWeapon", "name": "Gun"},
                                                {"class": "TWeapon", "children": [{"class": "TNoSuchShell"}]}]})");
  // Building stops at items[1]; the first item stays in the list, and the error gives the path of
  // the nested class field that failed.
  EXPECT_FALSE(ItemsFromJson(World, source, {}, items, Error));
  EXPECT_EQ(items.size(), 1u);
  EXPECT_NE(Error.find("items[1]: item.children[0].class"), std::string::npos) << Error;
}

TEST_F(GameTemplates, InstallingNeedsTheThreeWeaponsAndATank) {
  const struct {
    const char* Source;
    const char* Missing;
  } cases[] = {
      {R"({"items": [{"class": "TSTDGun", "name": "Standard gun"}, {"class": "TEnergyGun", "name": "Energy gun"},
                     {"class": "TTank"}]})",
       "Rocket launcher"},
      {R"({"items": [{"class": "TSTDGun", "name": "Standard gun"}, {"class": "TEnergyGun", "name": "Energy gun"},
                     {"class": "TRocketLauncher", "name": "Rocket launcher"}]})",
       "tank"},
  };
  // Each source lacks one required piece, and the error must name it.
  for (const auto& c : cases) {
    TGameWorld world(nullptr);
    TItemList items;
    std::unique_ptr<TTank> tank;
    ASSERT_TRUE(ItemsFromJson(world, Parse(c.Source), {}, items, Error)) << Error;
    EXPECT_FALSE(InstallGameTemplates(world, std::move(items), tank, Error));
    EXPECT_NE(Error.find(c.Missing), std::string::npos) << Error;
  }
}

TEST_F(GameTemplates, AFileThatIsNotJsonOrCannotBeReadIsNamed) {
  TJsonValue source;
  // A file that is not JSON fails with its name in the error; a missing file reports "cannot
  // read".
  EXPECT_FALSE(ReadSourceFile(std::string(kTemplates) + "/README.md", source, Error));
  EXPECT_NE(Error.find("README.md"), std::string::npos) << Error;
  EXPECT_FALSE(ReadSourceFile(std::string(kTemplates) + "/none.json", source, Error));
  EXPECT_NE(Error.find("cannot read"), std::string::npos) << Error;
}

}  // namespace
