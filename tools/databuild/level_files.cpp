// Level description and campaign file writers.
#include "level_files.h"

#include <algorithm>
#include <cstring>

#include "basics/data_stream.h"
#include "basics/name_field.h"

namespace {

int WriteShortId(TDStream& Stream, const std::string& Id) {
  uint8_t field[kLevelIdLength + 1] = {};
  const size_t length = std::min(Id.size(), size_t(kLevelIdLength));
  field[0] = uint8_t(length);
  std::memcpy(field + 1, Id.data(), length);
  return Stream.Write(field, int32_t(sizeof field));
}

}  // namespace

int WriteLevelDescription(TDStream& Stream, const TLevelDescription& Level) {
  const std::string text = std::to_string(Level.Number) + "\n" + Level.Id + "\n" + Level.Title + "\n" +
                           Level.Description + "\n" + std::to_string(Level.MaxPlayers) + "\n" + Level.SceneBase +
                           "\n" + Level.TerrainBase + "\n";
  return Stream.Write(text.data(), int32_t(text.size()));
}

int WriteCampaignFile(TDStream& Stream, std::span<const TCampaignRecord> Campaigns) {
  if (int status = WriteInt32(Stream, int32_t(Campaigns.size()))) return status;
  for (const TCampaignRecord& campaign : Campaigns) {
    if (int status = WriteNameField(Stream, campaign.Name)) return status;
    if (int status = WriteInt32(Stream, int32_t(campaign.Maps.size()))) return status;
    for (const std::string& map : campaign.Maps)
      if (int status = WriteShortId(Stream, map)) return status;
  }
  return kStatusOk;
}
