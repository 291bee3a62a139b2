// The automatic shop on the game's own ammunition templates: what each kind
// of computer player buys, and the shop's visibility and price rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "basics/json.h"
#include "game/app/auto_shop.h"
#include "game/app/player_ammo.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/template_loader.h"

namespace {

class AutoShopTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<TJsonValue> sources;
    TItemList items;
    std::string error;
    ASSERT_TRUE(ReadTemplateFolder(RC_DATA_DIR "/templates", sources, error)) << error;
    for (const TJsonValue& source : sources)
      ASSERT_TRUE(ItemsFromJson(World, source, {.WithoutMeshes = true, .WithoutEffects = true}, items, error)) << error;
    ASSERT_TRUE(InstallGameTemplates(World, std::move(items), Tank, error)) << error;
    World.SetRandomSeed(0, 99, 1);
  }

  TPlayer Shopper(int32_t kind) {
    TPlayer player;
    player.Kind = kind;
    player.Money = 5000;
    ResetPlayerAmmo(player, World);
    return player;
  }

  int32_t Count(const TPlayer& player, int32_t index) {
    const int32_t* count = PlayerAmmoCount(player, World, index);
    return count ? *count : -1;
  }

  TGameWorld World{nullptr};
  std::unique_ptr<TTank> Tank;
};

TEST_F(AutoShopTest, AHardPlayerBuysDominantAmmunitionAndAMediumOneNever) {
  ASSERT_NE(World.GetAmmo(12), nullptr) << "the data set has the 19 kinds";
  for (int round = 0; round < 20; ++round) {
    TPlayer hard = Shopper(tank_controller::Hard), medium = Shopper(tank_controller::Medium);
    const TPlayer before = Shopper(tank_controller::Hard);
    const int64_t dominantBefore = InventoryValue(before, World, 16);
    AIShop(hard, World);
    AIShop(medium, World);
    EXPECT_GT(InventoryValue(hard, World, 16), dominantBefore) << "round " << round;
    EXPECT_EQ(InventoryValue(medium, World, 16), dominantBefore) << "round " << round;
    EXPECT_GE(hard.Money, 0);
    EXPECT_GE(medium.Money, 0);
    EXPECT_LT(hard.Money, 5000);
  }
}

TEST_F(AutoShopTest, EveryGroupIsFilledUpToItsShareAndTheRestOfTheMoneyIsKept) {
  // A rich player with nothing left: each group is bought back to about its
  // goal, no group takes the whole purse.
  int32_t dearest = 0;
  for (int32_t index = 0; const TACAmmo* ammo = World.GetAmmo(index); ++index) dearest = std::max(dearest, ammo->Price);
  for (int32_t kind : {tank_controller::Easy, tank_controller::Hard}) {
    TPlayer player = Shopper(kind);
    player.Money = 100000;
    for (int32_t index = 0; World.GetAmmo(index); ++index) *PlayerAmmoCount(player, World, index) = 0;
    AIShop(player, World);
    int64_t spent = 0;
    for (uint32_t bit = 0; bit < 6; ++bit) {
      const int64_t value = InventoryValue(player, World, 1u << bit);
      EXPECT_LE(value, 2000 + dearest) << "group " << bit;
      spent += value;
    }
    EXPECT_GT(InventoryValue(player, World, 1), 0);
    EXPECT_GT(InventoryValue(player, World, 2), 0);
    EXPECT_GT(InventoryValue(player, World, 32), 0);
    EXPECT_EQ(player.Money, 100000 - spent);
    EXPECT_GT(player.Money, 90000);
  }
}

TEST_F(AutoShopTest, HiddenAndFreeAmmunitionIsNeverBought) {
  // Category 4 (2 and 12) hidden from the shop: no pick, nothing bought.
  for (int32_t index : {2, 12}) World.GetAmmo(index)->VisibleInShop = false;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(PickShopAmmo(World, 4), -1);
  World.GetAmmo(5)->VisibleInShop = false;
  for (int i = 0; i < 200; ++i) EXPECT_NE(PickShopAmmo(World, 2), 5);
  TPlayer hard = Shopper(tank_controller::Hard);
  const int32_t bombs = Count(hard, 2), lasers = Count(hard, 12);
  AIShop(hard, World);
  EXPECT_EQ(Count(hard, 2), bombs);
  EXPECT_EQ(Count(hard, 12), lasers);

  // A price of 0 or below buys nothing and makes no money.
  for (int32_t price : {0, -40}) {
    World.GetAmmo(0)->Price = price;
    TPlayer player = Shopper(tank_controller::Easy);
    const int32_t shells = Count(player, 0);
    BuyAmmo(player, World, 0, 1000);
    EXPECT_EQ(Count(player, 0), shells);
    EXPECT_EQ(player.Money, 5000);
  }
  // An index the data set does not have is skipped.
  TPlayer player = Shopper(tank_controller::Easy);
  BuyAmmo(player, World, 40, 1000);
  EXPECT_EQ(player.Money, 5000);
}

}  // namespace
