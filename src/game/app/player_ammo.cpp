// Moving a player's ammunition between the player and its tank.
#include "game/app/player_ammo.h"

#include <algorithm>
#include <utility>

#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/weapon.h"

void ResetPlayerAmmo(TPlayer& Player, const TGameWorld& World) {
  // Every list is cleared first, so a null template keeps an empty list, which the later copies
  // skip.
  Player.Ammo.assign(World.WeaponTemplates.size(), {});
  for (size_t w = 0; w < World.WeaponTemplates.size(); ++w) {
    const TWeapon* weapon = World.WeaponTemplates[w].get();
    if (!weapon) continue;
    TIndArray& counts = Player.Ammo[w];
    // There is one count per ammunition kind, and a negative kind count gives none; ammunition the
    // weapon lacks starts at 0.
    counts.resize(size_t(std::max(0, weapon->AmmoKinds)));
    for (size_t a = 0; a < counts.size(); ++a) {
      const TACAmmo* ammo = weapon->Ammo(int32_t(a));
      counts[a] = ammo ? ammo->DefaultCount : 0;
    }
  }
}

void GiveAmmoToTank(const TPlayer& Player, TTank& Tank) {
  // Only the overlap of tank slots and player lists, and of both count lists, is copied; the rest
  // stays untouched.
  for (size_t w = 0; w < Tank.WeaponSlots.size() && w < Player.Ammo.size(); ++w) {
    TWeapon* weapon = Tank.WeaponSlots[w].get();
    if (!weapon) continue;
    const TIndArray& counts = Player.Ammo[w];
    for (size_t a = 0; a < weapon->Counts.size() && a < counts.size(); ++a) weapon->Counts[a] = counts[a];
  }
  // The old choice is cleared before SelectWeapon(true) picks a weapon afresh.
  Tank.WeaponIndex = -1;
  Tank.AmmoIndex = 0;
  Tank.SelectWeapon(true);
}

void TakeAmmoFromTank(TPlayer& Player, const TTank& Tank) {
  for (size_t w = 0; w < Tank.WeaponSlots.size() && w < Player.Ammo.size(); ++w) {
    const TWeapon* weapon = Tank.WeaponSlots[w].get();
    if (!weapon) continue;
    TIndArray& counts = Player.Ammo[w];
    for (size_t a = 0; a < weapon->Counts.size() && a < counts.size(); ++a) counts[a] = weapon->Counts[a];
  }
}

const int32_t* PlayerAmmoCount(const TPlayer& Player, const TGameWorld& World, int32_t GlobalIndex) {
  int32_t weapon = -1, ammo = 0;
  // GetAmmoByIndex turns the global index into weapon and ammunition indices; a failed lookup, or
  // either index outside the player's lists, gives null.
  if (!World.GetAmmoByIndex(GlobalIndex, weapon, ammo) || weapon < 0 || size_t(weapon) >= Player.Ammo.size())
    return nullptr;
  const TIndArray& counts = Player.Ammo[size_t(weapon)];
  return ammo >= 0 && size_t(ammo) < counts.size() ? &counts[size_t(ammo)] : nullptr;
}

int32_t* PlayerAmmoCount(TPlayer& Player, const TGameWorld& World, int32_t GlobalIndex) {
  // The const overload does the lookup; the cast back only restores the constness that Player
  // already lacks.
  return const_cast<int32_t*>(PlayerAmmoCount(std::as_const(Player), World, GlobalIndex));
}
