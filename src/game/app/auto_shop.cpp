// Automatic buying between levels.
#include "game/app/auto_shop.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/app/player_ammo.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr int32_t kStandardShell = 0;
constexpr int32_t kPicks = 10;
constexpr int32_t kShoppingPasses = 10;

// Category c's ammunition; category 1 also picks the standard shell, which
// InventoryValue counts under bit 0 alone.
const std::array<int32_t, 5> kCategory1 = {0, 1, 9, 3, 4};
const std::array<int32_t, 5> kCategory2 = {5, 14, 6, 17, 18};
const std::array<int32_t, 4> kCategory3 = {10, 15, 11, 7};
const std::array<int32_t, 2> kCategory4 = {2, 12};
const std::array<int32_t, 3> kCategory5 = {16, 8, 13};

std::span<const int32_t> CategoryList(int32_t Category) {
  switch (Category) {
    case 1: return kCategory1;
    case 2: return kCategory2;
    case 3: return kCategory3;
    case 4: return kCategory4;
    case 5: return kCategory5;
    default: return {};
  }
}

// The ammunition counted under the bit: the standard shell, or a category without it.
std::span<const int32_t> BitList(int32_t Bit) {
  if (Bit == 0) return std::span<const int32_t>(&kStandardShell, 1);
  const std::span<const int32_t> list = CategoryList(Bit);
  return Bit == 1 ? list.subspan(1) : list;
}

}  // namespace

int64_t InventoryValue(const TPlayer& Player, const TGameWorld& World, uint32_t Bits) {
  int64_t value = 0;
  for (int32_t bit = 0; bit < 6; ++bit) {
    if (!(Bits & (1u << bit))) continue;
    for (int32_t index : BitList(bit)) {
      const TACAmmo* ammo = World.GetAmmo(index);
      const int32_t* count = PlayerAmmoCount(Player, World, index);
      if (ammo && count) value += int64_t(ammo->Price) * std::max(0, *count);
    }
  }
  return value;
}

int32_t PickShopAmmo(TGameWorld& World, int32_t Category) {
  const std::span<const int32_t> list = CategoryList(Category);
  if (list.empty()) return -1;
  const int32_t start = World.RandomInt(1000);
  for (int32_t i = 0; i < kPicks; ++i) {
    const int32_t candidate = list[size_t((start + i) % int32_t(list.size()))];
    const TACAmmo* ammo = World.GetAmmo(candidate);
    if (ammo && ammo->VisibleInShop) return candidate;
  }
  return -1;
}

void BuyAmmo(TPlayer& Player, const TGameWorld& World, int32_t Ammo, int64_t Worth) {
  const TACAmmo* ammo = Ammo >= 0 ? World.GetAmmo(Ammo) : nullptr;
  int32_t* count = Ammo >= 0 ? PlayerAmmoCount(Player, World, Ammo) : nullptr;
  // Free or damaged prices buy nothing rather than dividing by zero.
  if (!ammo || !count || ammo->Price <= 0 || Worth <= 0) return;
  const int64_t bought = std::min<int64_t>(Worth / ammo->Price, INT32_MAX - int64_t(std::max(0, *count)));
  Player.Money -= int32_t(bought * ammo->Price);
  *count = std::max(0, *count) + int32_t(bought);
}

void TakeBackAmmo(TPlayer& Player, const TTank& Tank, const TGameWorld& World) {
  TakeAmmoFromTank(Player, Tank);
  const TACAmmo* standard = World.GetAmmo(kStandardShell);
  const int64_t minimum = standard ? int64_t(standard->Price) * standard->DefaultCount : 0;
  if (InventoryValue(Player, World, shop_bits::All) + Player.Money < minimum) ResetPlayerAmmo(Player, World);
}

void AIShop(TPlayer& Player, TGameWorld& World) {
  // What each group is kept at, in dollars: about the share of the turns in
  // which its players fire it, so that the money goes to what is fired.
  struct TGoal {
    uint32_t Bit;
    int32_t Category;  // 0: the standard shell
    int64_t Worth;
  };
  const bool hard = Player.Kind == tank_controller::Hard;
  const TGoal goals[] = {{1, 0, 600},       {2, 1, 1500}, {4, 2, 600}, {8, 3, 2000},
                         {16, 4, hard ? 800 : 0}, {32, 5, 900}};
  for (int32_t pass = 0; pass < kShoppingPasses && Player.Money > 50; ++pass)
    for (const TGoal& goal : goals) {
      const int64_t have = InventoryValue(Player, World, goal.Bit);
      if (have >= goal.Worth) continue;
      const int32_t pick = goal.Category == 0 ? kStandardShell : PickShopAmmo(World, goal.Category);
      BuyAmmo(Player, World, pick, std::min<int64_t>(Player.Money, goal.Worth - have));
    }
}
