// The ammunition a player owns between levels: counts per weapon, per
// ammunition, as the game world's weapon templates order them. It goes to the
// player's tank when a level starts and comes back when the level ends.
#pragma once

#include <cstdint>

#include "game/levels/player.h"

class TGameWorld;
class TTank;

// Every ammunition's default count.
void ResetPlayerAmmo(TPlayer& Player, const TGameWorld& World);
// The player's counts become the tank's (for the weapons the tank carries),
// and the tank selects the first weapon that has ammunition.
void GiveAmmoToTank(const TPlayer& Player, TTank& Tank);
// The tank's counts come back to the player.
void TakeAmmoFromTank(TPlayer& Player, const TTank& Tank);
// The player's count of the ammunition of that global index; null outside the lists.
const int32_t* PlayerAmmoCount(const TPlayer& Player, const TGameWorld& World, int32_t GlobalIndex);
int32_t* PlayerAmmoCount(TPlayer& Player, const TGameWorld& World, int32_t GlobalIndex);
