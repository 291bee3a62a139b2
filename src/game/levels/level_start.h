// Starting a level: its scene replaces the world's items (the items that live
// from level to level are kept), its terrain goes into the height map that the
// island "Island" shows, and the taking-part players get tanks on the places
// of "TankPlaces".
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/levels/levels.h"
#include "game/levels/player.h"

class TGameWorld;
class THCNMap;
class TItem;

enum class TLevelStartResult {
  Started,
  MissingScene,    // the level's scene file does not exist; nothing was changed
  MissingTerrain,  // the level's terrain file does not exist; nothing was changed
  BadTerrain,      // the terrain file cannot be read whole; nothing was changed
  BadScene,        // the scene file cannot be read whole: the world holds what was read, without tanks
  NoTankPlaces,    // the scene has no "TankPlaces": the level is loaded without tanks
  FewPlaces,       // "TankPlaces" has fewer than two places: the level is loaded without tanks
};

// Starts the level in the world. KeptItems (root items, for example the pointer and
// the GUI) and the game world's Traces and Shells groups, emptied, are taken out
// while the scene loads and added back after the level's items, in that order.
// The first PlayerCount slots that take part each get a tank cloned from tank
// template 0 on a place of their own, drawn with the world's RandomInt, as
// long as places are left. The players' tanks are forgotten before the scene
// goes, and the destroyed tanks kept for their scores are freed.
TLevelStartResult StartLevel(TGameWorld& World, THCNMap& HeightMap, const TLevel& Level, std::span<TPlayer> Players,
                             int32_t PlayerCount, std::span<TItem* const> KeptItems);

// Why a level that did not start cannot be played, naming its file, for a
// message such as "level Cove cannot be played: <why>".
std::string LevelStartProblem(TLevelStartResult Result, const TLevel& Level);
