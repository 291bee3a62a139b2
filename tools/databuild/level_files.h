// The level description file ("levels/*.rcl"), written here until the game
// brings a writer of its own: seven text lines, each ended by a line feed:
// the level number, the identifier (at most 12 characters), the title, the
// description, the number of tank places, the base name of the scene file
// and that of the terrain file (both without folder or extension).
#pragma once

#include <cstdint>
#include <string>

class TDStream;

struct TLevelDescription {
  int32_t Number = 0;
  std::string Id, Title, Description;
  int32_t MaxPlayers = 0;
  std::string SceneBase, TerrainBase;
};

// The stream's status (0 or -3). Texts are written as given: the caller keeps
// line breaks out of them and identifiers within 12 characters.
int WriteLevelDescription(TDStream& Stream, const TLevelDescription& Level);
