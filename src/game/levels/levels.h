// The game's levels: each a scene file and a terrain file in the folder
// "levels", described by a seven-line text file "levels/*.rcl" whose first
// line numbers it from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kLevelIdLength = 12;
inline constexpr const char* kLevelFolder = "levels";

struct TLevel {
  std::string Id;  // at most 12 characters; campaigns refer to it
  std::string LevelTitle;
  std::string LevelDescription;
  int32_t MaxPlayers = 0;  // tank places of the level
  std::string SceneFile;    // "levels/" + base name + ".vsd"
  std::string TerrainFile;  // "levels/" + base name + ".map"
  bool Filled = true;       // false for a place of the list that no good level file filled
};

using TLevels = std::vector<TLevel>;

// Reads every "*.rcl" file of the folder (in name order) into the list, each at
// the place its number gives. A file that cannot be read or is larger than a
// level file can be, a file ParseLevelFile refuses, and a file whose number an
// earlier file has, is a bad level file: it is reported on standard error and
// left out, so that the list may have places no file filled (TLevel::Filled).
// True when at least one file was read, none was bad and the numbers are
// exactly 1 .. the number of files.
bool ReadLevels(TLevels& levels, const std::string& folder = kLevelFolder);

// The level described by one level file's text, its base names placed in the
// folder: the level number (1 .. highestNumber), or 0 for a bad level file (fewer
// than seven lines, a number or player count that is not a whole number in range,
// a scene or terrain base name that is no plain name), why being said in problem.
int32_t ParseLevelFile(std::string_view text, const std::string& folder, int32_t highestNumber, TLevel& level,
                       std::string& problem);

// True for a name that stays a file of the folder it is placed in: neither empty
// nor holding a path separator ('/' or '\\') or "..".
bool PlainFileName(std::string_view name);

// The first filled level whose Id equals the identifier's first 12 characters
// (letter case included); -1 when there is none.
int32_t FindLevel(const TLevels& levels, std::string_view id);
