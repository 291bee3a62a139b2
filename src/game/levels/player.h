// TPlayer: one of the game's eight player slots, kept from level to level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basics/lists.h"

class TTank;

inline constexpr int32_t kPlayerSlots = 8;
// The longest player name the screens show: the HUD's top bar holds 28 of the
// widest letter beside the weapon box at 800x600.
inline constexpr size_t kPlayerNameLength = 28;

// Player kinds by index, as the settings "Player0nAI" name them: these two,
// then the tank controllers 2 .. 5 (tank_controller, game/tank.h).
namespace player_kind {
constexpr int32_t Off = 0;
constexpr int32_t Unset = 1;  // the empty choice, which counts as off
}  // namespace player_kind

struct TPlayer {
  std::string Name;
  int32_t Place = -1;  // index of the tank place (a child of "TankPlaces") in this level
  int32_t Kind = player_kind::Off;
  std::vector<TIndArray> Ammo;  // counts per weapon group, per ammunition
  int32_t TotalScore = 0;
  int32_t Money = 0;
  int32_t TotalKills = 0;
  TTank* Tank = nullptr;  // in the current level, or none

  bool TakesPart() const { return Kind != player_kind::Off && Kind != player_kind::Unset; }
};
