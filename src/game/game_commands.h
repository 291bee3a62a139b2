// Codes of the commands the game world posts into the world's Notifications
// queue for the game application. Item arguments are references of the
// world's ItemRefs: an item destroyed before the command is handled reads as none.
#pragma once

#include <cstdint>

namespace game_command {
constexpr int32_t TurnOver = 100;           // none: the application calls NextTurn
constexpr int32_t Points = 600;             // temp-store entry of the hit position (TVector3), points, distance flown
constexpr int32_t OutOfAmmo = 601;          // tank: it had no ammunition left and blew itself up
constexpr int32_t TankDestroyed = 602;      // destroyed tank, shooter
constexpr int32_t Winner = 603;             // winner or None: at most one tank is left
constexpr int32_t ExplosionStarted = 610;   // strength (a single): explosion size squared / 100000
constexpr int32_t GameOver = 650;           // current tank or None: the game has been over for 240 ticks
}  // namespace game_command
