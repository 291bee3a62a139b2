// The command line of rcsim, the headless game runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Who plays the tanks: one level for all, or the three levels taking turns.
enum class TSimAI { Easy, Medium, Hard, Mix };

struct TSimOptions {
  std::string TerrainFile;                  // --terrain: a level's terrain file; empty for an island
  uint32_t IslandSeed = 7;                  // --island
  std::string IslandShape = "LargeIsland";  // --shape
  int32_t Players = 4;                      // --players, 2 to 8
  TSimAI AI = TSimAI::Mix;                  // --ai
  int32_t Games = 1;                        // --games
  int32_t Levels = 1;                       // --levels: levels a game, the players shopping before each
  uint32_t Seed = 1;                        // --seed: game g plays with seed + g
  int32_t MaxTicks = 20000;                 // --max-ticks: a level still running then ends the game as a timeout
  float Gravity = 0;                        // --gravity: units per tick, per tick, downwards; 0: the start scene's
  bool Json = false;                        // --json
  std::string DataFolder;                   // --data: the data sources (templates/ and scene.json)
  bool Help = false;
};

// Reads the arguments after the program name. False with Error on a bad one.
bool ParseSimOptions(const std::vector<std::string>& Arguments, TSimOptions& Options, std::string& Error);

extern const char* const kSimUsage;
