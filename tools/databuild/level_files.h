// The two level-list formats of the installation folder, written here until
// the game application brings its own writer:
//  - a level description ("levels/*.rcl"): seven text lines, each ended by a
//    line feed: the level number, the identifier (at most 12 characters), the
//    title, the description, the number of tank places, the base name of the
//    scene file and that of the terrain file (both without folder or extension);
//  - the campaign file ("campaigns.dat", little-endian): the campaign count,
//    then per campaign its name as a 32-byte name field, its map count (32
//    bits) and per map the level identifier as a 13-byte short text (a length
//    byte, at most 12 characters, zero padding).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TDStream;

inline constexpr int32_t kLevelIdLength = 12;

struct TLevelDescription {
  int32_t Number = 0;
  std::string Id, Title, Description;
  int32_t MaxPlayers = 0;
  std::string SceneBase, TerrainBase;
};

struct TCampaignRecord {
  std::string Name;               // at most 31 characters
  std::vector<std::string> Maps;  // level identifiers in play order
};

// Stream statuses (0 or -3). Texts are written as given: the caller keeps
// line breaks out of them and identifiers within 12 characters.
int WriteLevelDescription(TDStream& Stream, const TLevelDescription& Level);
int WriteCampaignFile(TDStream& Stream, std::span<const TCampaignRecord> Campaigns);
