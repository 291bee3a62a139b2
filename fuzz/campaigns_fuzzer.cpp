// Campaign file reader: reads the input; a list read whole is written and must
// read back the same. Each campaign is then used as the game uses it against a
// few levels: its player count, its maps played through in order (each one
// played resolves to a level), and edited (a map added, the first deleted).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "basics/memory_stream.h"
#include "game/levels/campaigns.h"

namespace {

TLevels SomeLevels() {
  TLevels levels;
  for (const char* text : {"1\nL1\nOne\nFirst\n4\ns1\nt1\n", "2\nL2\nTwo\nSecond\n6\ns2\nt2\n",
                           "3\nLongIdentifier\nThree\nThird\n-3\ns3\nt3\n"}) {
    TLevel level;
    std::string problem;
    if (ParseLevelFile(text, kLevelFolder, 3, level, problem) == 0) std::abort();
    levels.push_back(level);
  }
  return levels;
}

void Play(const TLevels& levels, TCampaign& campaign) {
  CampaignPlayers(levels, campaign);
  for (int32_t map = NextPlayableMap(levels, campaign, -1); map < campaign.MapCount();
       map = NextPlayableMap(levels, campaign, map))
    if (map < 0 || FindLevel(levels, campaign.Maps[size_t(map)]) < 0) std::abort();
  AddCampaignMap(levels, campaign, levels[1]);
  DeleteCampaignMap(campaign, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TLevels levels = SomeLevels();
  TMemoryDStream input(std::vector<uint8_t>(data, data + size));
  TCampaigns campaigns;
  if (ReadCampaigns(input, campaigns) != 0) return 0;
  TMemoryDStream written;
  if (WriteCampaigns(written, campaigns) != 0) std::abort();
  TMemoryDStream again(written.Bytes());
  TCampaigns reread;
  if (ReadCampaigns(again, reread) != 0 || reread.size() != campaigns.size()) std::abort();
  for (size_t i = 0; i < campaigns.size(); ++i)
    if (reread[i].CampaignName != campaigns[i].CampaignName || reread[i].Maps != campaigns[i].Maps) std::abort();
  for (TCampaign& campaign : campaigns) Play(levels, campaign);
  return 0;
}
