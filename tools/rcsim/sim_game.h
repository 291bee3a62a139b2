// rcsim's games: a game world on the arena with the game's templates and
// computer tanks on the tank places, played frame by frame (one tick each)
// until one tank is left or the tick limit is reached, with what each tank did.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basics/json.h"
#include "game/levels/player.h"
#include "sim_arena.h"
#include "sim_options.h"

class TGameWorld;
class THCNMap;
class TItem;
class TIslandLandcape;
class TSimTank;
class TSimWorld;
class TTank;

// Projectiles of one ammunition kind launched, how many of them damaged
// another tank and how many the tank that fired them, and the price the
// players paid for the kind in the shop.
struct TSimAmmoTally {
  int32_t Shots = 0;
  int32_t Hits = 0;
  int32_t SelfHits = 0;
  int64_t Spent = 0;
};

struct TSimTankResult {
  int32_t Controller = 0;  // 3 easy, 4 medium, 5 hard
  int32_t Health = 0;
  int32_t Score = 0;
  int32_t Kills = 0;
  int32_t Shots = 0;  // projectiles its weapons launched
  int32_t Hits = 0;   // of them, those that damaged another tank (a shot's sub-munitions count for it)
  int32_t DestroyedBy = -1;  // index of the tank whose shot destroyed it; -1 for none
  int32_t Money = 0;         // the player's at the end
  // Price of the ammunition the player bought, by shop group: the standard
  // shell, then the categories 1 .. 5 (general, weak target, kill, dominant, weak self).
  std::array<int64_t, 6> Bought{};
};

struct TSimGameResult {
  int32_t Game = 0;
  uint32_t Seed = 0;
  int32_t Ticks = 0;
  int32_t Turns = 0;
  int32_t Levels = 0;   // levels played
  int32_t Winner = -1;  // index into Tanks, of the last level; -1 for none
  bool Timeout = false;
  int32_t Craters = 0;       // dug by the explosions
  int32_t CellsLowered = 0;  // terrain cells lower at the end than at the start
  std::vector<TSimTankResult> Tanks;     // in the order of their places, west to east
  std::vector<std::string> AmmoNames;    // by global ammunition index
  std::vector<TSimAmmoTally> Ammo;       // by global ammunition index, every tank's shots
  std::vector<double> PlanMicroseconds;  // one entry per PlanTurn call
  double Seconds = 0;                    // wall time of the game's frames
};

// What rcsim takes from the data sources: the templates (the tanks among
// them made timed tanks) and the start scene's gravity and tick length.
struct TSimData {
  std::vector<TJsonValue> Sources;
  TVector3 Gravity{0, -10, 0};
  int32_t TickLength = 30;  // ms
};

// The sources of Options.DataFolder; Options.Gravity, when set, replaces the
// scene's gravity. False with Error.
bool ReadSimData(const TSimOptions& Options, TSimData& Data, std::string& Error);

class TSimGame {
 public:
  // Game number Game (from 0), to be played with the seed Options.Seed + Game.
  TSimGame(const TSimOptions& Options, const TSimArena& Arena, const TSimData& Data, int32_t Game);
  ~TSimGame();
  TSimGame(const TSimGame&) = delete;
  TSimGame& operator=(const TSimGame&) = delete;

  // The world, the templates and the tanks; a new game is begun. False with
  // Error when the templates cannot be installed.
  bool Start(std::string& Error);
  // One frame of one tick, and the game's commands answered as the game
  // application answers them. False once the game is over or out of ticks.
  bool Step();
  // The game's outcome (Step may not be called after it).
  TSimGameResult Finish();

  const TGameWorld& World() const;

 private:
  const TSimOptions& Options;
  const TSimArena& Arena;
  const TSimData& Data;
  TSimGameResult Result;
  uint32_t Now = 0;  // the world's clock
  int32_t LevelStartTick = 0;  // the world's tick count when the level began
  bool Over = false;
  std::unique_ptr<TSimWorld> World_;
  std::unique_ptr<THCNMap> Map;
  std::unique_ptr<TIslandLandcape> Island;
  std::unique_ptr<TTank> TankTemplate;
  std::vector<TSimTank*> Tanks;
  std::vector<TPlayer> Players;  // one per place, kept from level to level
  std::vector<TSimTankResult> Totals;  // by place: the levels before the current one

  // The players shop, then get tanks on the places and a new game begins.
  void StartLevel();
  // The level's tanks counted into Totals and into their players' money and
  // ammunition, then removed with the shells in flight; the island made anew.
  void EndLevel();

  // The player's count of the ammunition of that global index, 0 for none.
  int32_t AmmoCount(const TPlayer& Player, int32_t Ammo) const;
  // The index of the tank among Tanks; -1 for none.
  int32_t TankIndex(const TItem* Tank) const;
};

// Every game of the options, one after another.
class TSimRunner {
 public:
  // Builds the arena and reads the data sources. False with Error.
  bool Prepare(const TSimOptions& Options, std::string& Error);
  // Plays game number Game to its end. False with Error.
  bool Play(int32_t Game, TSimGameResult& Result, std::string& Error) const;

 private:
  TSimOptions Options;
  TSimArena Arena;
  TSimData Data;
};
