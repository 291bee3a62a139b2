// The shop's automatic buying: between levels every player buys ammunition
// by category with the money it has, the harder computer players also the
// dominant kinds. Categories hold global ammunition indexes.
#pragma once

#include <cstdint>

#include "game/levels/player.h"

class TGameWorld;
class TTank;

// Bits of InventoryValue: bit 0 (value 1) the standard shell, bits 1 .. 5 the
// categories 1 .. 5 of PickShopAmmo.
namespace shop_bits {
constexpr uint32_t Standard = 1;
constexpr uint32_t All = 63;
}  // namespace shop_bits

// The price of the player's ammunition of the categories whose bits are set.
int64_t InventoryValue(const TPlayer& Player, const TGameWorld& World, uint32_t Bits);
// An ammunition of the category (1 .. 5) that the shop shows, from a random
// start in its list; -1 when none of the tries is shown in the shop.
int32_t PickShopAmmo(TGameWorld& World, int32_t Category);
// Buys as many of the ammunition as Worth pays for, with the player's money.
void BuyAmmo(TPlayer& Player, const TGameWorld& World, int32_t Ammo, int64_t Worth);
// At a level's end: the tank's ammunition back to its player, who starts over
// with the default counts when ammunition and money together are worth less
// than the standard shell's default stock.
void TakeBackAmmo(TPlayer& Player, const TTank& Tank, const TGameWorld& World);
// The automatic shopping of one player, by its kind.
void AIShop(TPlayer& Player, TGameWorld& World);
