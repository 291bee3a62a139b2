// The campaign file and the campaign operations.
#include "game/levels/campaigns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "basics/name_field.h"

namespace {

// A map identifier on file: a length byte, up to 12 characters, padding.
constexpr int32_t kMapFieldBytes = 1 + int32_t(kLevelIdLength);
// The least a campaign takes on file: its name and its map count.
constexpr int32_t kCampaignHeaderBytes = kNameFieldBytes + 4;

// Reads one fixed-size map field whole, then takes as many characters after the length byte as it
// names; the rest of the field is padding and is ignored. Example: a length byte of 5 followed by
// "ISLE1" gives the identifier "ISLE1".
int ReadMapField(TDStream& stream, std::string& id) {
  std::array<uint8_t, kMapFieldBytes> field;
  if (stream.Read(field.data(), kMapFieldBytes)) return kStatusReadFailed;
  // A length over kLevelIdLength would take characters past the field's end, so it counts as a
  // damaged file.
  if (field[0] > kLevelIdLength) return kStatusReadFailed;
  id.assign(reinterpret_cast<const char*>(field.data() + 1), field[0]);
  return kStatusOk;
}

int WriteMapField(TDStream& stream, const std::string& id) {
  std::array<uint8_t, kMapFieldBytes> field{};
  // An identifier longer than kLevelIdLength is cut to that length, which also keeps the length
  // byte in range.
  const size_t length = std::min(id.size(), kLevelIdLength);
  field[0] = uint8_t(length);
  std::memcpy(field.data() + 1, id.data(), length);
  return stream.Write(field.data(), kMapFieldBytes);
}

}  // namespace

// The layout is a 32-bit campaign count, then for each campaign its name field, a 32-bit map count
// and that many map fields. Each count goes to RecordsFit with the least size of one record before
// anything is resized. A failure returns at once, so entries after it are not read.
int ReadCampaigns(TDStream& stream, TCampaigns& campaigns) {
  int32_t count = 0;
  if (ReadInt32(stream, count) || !RecordsFit(stream, count, kCampaignHeaderBytes)) return kStatusReadFailed;
  campaigns.resize(size_t(count));
  for (TCampaign& campaign : campaigns) {
    int32_t maps = 0;
    if (ReadNameField(stream, campaign.CampaignName) || ReadInt32(stream, maps) ||
        !RecordsFit(stream, maps, kMapFieldBytes))
      return kStatusReadFailed;
    campaign.Maps.resize(size_t(maps));
    for (std::string& id : campaign.Maps)
      if (ReadMapField(stream, id)) return kStatusReadFailed;
  }
  return kStatusOk;
}

// Writes the layout ReadCampaigns reads back; the first failed write ends it with
// kStatusWriteFailed, leaving what was written so far in the stream.
int WriteCampaigns(TDStream& stream, const TCampaigns& campaigns) {
  if (WriteInt32(stream, int32_t(campaigns.size()))) return kStatusWriteFailed;
  for (const TCampaign& campaign : campaigns) {
    if (WriteNameField(stream, campaign.CampaignName) || WriteInt32(stream, campaign.MapCount()))
      return kStatusWriteFailed;
    for (const std::string& id : campaign.Maps)
      if (WriteMapField(stream, id)) return kStatusWriteFailed;
  }
  return kStatusOk;
}

namespace {

// Status 0 also for a missing file (the list then empty); no report.
int ReadCampaignFile(const std::string& fileName, TCampaigns& campaigns) {
  campaigns.clear();
  std::error_code error;
  // The error_code form does not throw: a path whose existence cannot be checked gives false and
  // is handled like a missing file.
  if (!std::filesystem::exists(fileName, error)) return kStatusOk;
  // Starts as a failure so that an EInOutError thrown while opening or reading returns
  // kStatusReadFailed.
  int status = kStatusReadFailed;
  try {
    TFileDStream stream(fileName, kOpenRead, kDefaultAccess);
    status = ReadCampaigns(stream, campaigns);
  } catch (const EInOutError&) {
  }
  return status;
}

// A campaign file that cannot be read is renamed to its name + ".bad" rather
// than replaced; false when that fails (reported).
bool KeepDamagedFile(const std::string& fileName) {
  TCampaigns old;
  // A file that reads whole, or no file at all, needs no keeping; the list read here is thrown
  // away.
  if (ReadCampaignFile(fileName, old) == kStatusOk) return true;
  const std::string kept = fileName + kDamagedSuffix;
  std::error_code error;
  std::filesystem::rename(fileName, kept, error);
  if (error) {
    std::cerr << "The damaged campaign file " << fileName << " cannot be kept as " << kept << " ("
              << error.message() << "); it is not replaced\n";
    return false;
  }
  std::cerr << "The damaged campaign file " << fileName << " is kept as " << kept << "\n";
  return true;
}

}  // namespace

int ReadCampaigns(TCampaigns& campaigns, const std::string& fileName) {
  const int status = ReadCampaignFile(fileName, campaigns);
  if (status != kStatusOk) {
    campaigns.clear();
    std::cerr << "The campaign file " << fileName << " is damaged or cannot be read; no campaigns are used\n";
  }
  return status;
}

int WriteCampaigns(const TCampaigns& campaigns, const std::string& fileName) {
  // The damaged file is moved aside before the write; when that fails the old file is left as it
  // is and nothing is written.
  if (!KeepDamagedFile(fileName)) return kStatusWriteFailed;
  const int status =
      WriteFileAtomically(fileName, [&campaigns](TDStream& stream) { return WriteCampaigns(stream, campaigns); });
  if (status != kStatusOk) std::cerr << "The campaign file " << fileName << " cannot be written\n";
  return status;
}

// The first map that resolves sets the count, and each later one can only lower it. Example: maps
// resolving to MaxPlayers 4, one naming no level, then 2 give 4, then 2.
int32_t CampaignPlayers(const TLevels& levels, const TCampaign& campaign) {
  int32_t players = 0;
  bool any = false;
  for (const std::string& id : campaign.Maps) {
    const int32_t level = FindLevel(levels, id);
    if (level < 0) continue;
    const int32_t places = levels[size_t(level)].MaxPlayers;
    players = any ? std::min(players, places) : places;
    any = true;
  }
  return players;
}

void AddCampaignMap(const TLevels& levels, TCampaign& campaign, const TLevel& level) {
  // Only the Id is looked up in levels, not the given object itself; an Id already in the campaign
  // is appended again.
  if (FindLevel(levels, level.Id) >= 0) campaign.Maps.push_back(level.Id);
}

void DeleteCampaignMap(TCampaign& campaign, int32_t position) {
  if (position >= 0 && position < campaign.MapCount()) campaign.Maps.erase(campaign.Maps.begin() + position);
}

int32_t NextPlayableMap(const TLevels& levels, const TCampaign& campaign, int32_t after) {
  // A negative `after`, such as -1, starts at position 0. Example: with maps "a", "x", "b" where
  // only "x" names no level, after 0 gives 2 and after 2 gives 3, the MapCount().
  int32_t position = std::max(after + 1, 0);
  while (position < campaign.MapCount() && FindLevel(levels, campaign.Maps[size_t(position)]) < 0) ++position;
  return position;
}

std::vector<int32_t> PlayableMaps(const TLevels& levels, const TCampaign& campaign) {
  // Each call moves at least one position forward, so the loop ends at MapCount(); with the maps
  // above the result is {0, 2}.
  std::vector<int32_t> maps;
  for (int32_t map = NextPlayableMap(levels, campaign, -1); map < campaign.MapCount();
       map = NextPlayableMap(levels, campaign, map))
    maps.push_back(map);
  return maps;
}
