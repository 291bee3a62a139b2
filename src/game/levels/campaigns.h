// Campaigns: named, ordered lists of level identifiers, stored together in
// "campaigns.dat" in the installation folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/levels.h"

class TDStream;

inline constexpr const char* kCampaignFile = "campaigns.dat";
// Appended to the name of a damaged campaign file that a new one replaces.
inline constexpr const char* kDamagedSuffix = ".bad";

struct TCampaign {
  std::string CampaignName;       // at most 31 characters
  std::vector<std::string> Maps;  // level identifiers (at most 12 characters each) in play order

  int32_t MapCount() const { return int32_t(Maps.size()); }
};

using TCampaigns = std::vector<TCampaign>;

// Empties the list and reads the file when it exists: 0, or -2 for a damaged or
// short file, which leaves the list empty and is reported on standard error.
int ReadCampaigns(TCampaigns& campaigns, const std::string& fileName = kCampaignFile);
// The campaign list from a stream holding a campaign file: 0, or -2 when the
// stream is damaged or short (the list then holds what was read).
int ReadCampaigns(TDStream& stream, TCampaigns& campaigns);
// The campaign file's bytes: 0, or -3 for a short write.
int WriteCampaigns(TDStream& stream, const TCampaigns& campaigns);
// Replaces the file atomically: 0, or -3 (reported on standard error), in which
// case the old file stays whole. An old file that cannot be read is first kept
// aside as fileName + kDamagedSuffix (reported); when even that fails nothing
// is written (-3).
int WriteCampaigns(const TCampaigns& campaigns, const std::string& fileName = kCampaignFile);

// The smallest MaxPlayers among the campaign's levels that resolve; maps naming
// no level are skipped; 0 when none resolves.
int32_t CampaignPlayers(const TLevels& levels, const TCampaign& campaign);
// Appends the level's Id when it resolves to a level; otherwise nothing.
void AddCampaignMap(const TLevels& levels, TCampaign& campaign, const TLevel& level);
// Removes the map at the position (later ones move down); nothing outside the list.
void DeleteCampaignMap(TCampaign& campaign, int32_t position);
// The first map position after `after` whose identifier resolves to a level, so
// that a map naming no level is skipped; MapCount() when none is left.
int32_t NextPlayableMap(const TLevels& levels, const TCampaign& campaign, int32_t after);
// The positions of the maps whose identifiers resolve to a level, in order.
std::vector<int32_t> PlayableMaps(const TLevels& levels, const TCampaign& campaign);
