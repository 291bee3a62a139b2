// Campaign file reader: reads the input; a list read whole is written and must
// read back the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "basics/memory_stream.h"
#include "game/levels/campaigns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
  return 0;
}
