// Level description files and the campaign file: reading, damaged files,
// identifiers, player counts and map lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_support.h"
#include "basics/data_stream.h"
#include "basics/memory_stream.h"
#include "game/levels/campaigns.h"
#include "game/levels/levels.h"

namespace {

// Builds a level file as seven CRLF-ended lines: number, identifier, title, description, player
// count, scene name and terrain name. For example, LevelText("2", "Second") gives
// "2\r\nSecond\r\nTitle Second\r\nAbout Second\r\n4\r\nscene_Second\r\nmap_Second\r\n". Scene and
// terrain names carry no extension; the reader is expected to add ".vsd" and ".map".
std::string LevelText(const std::string& number, const std::string& id = "L", const std::string& players = "4") {
  return number + "\r\n" + id + "\r\nTitle " + id + "\r\nAbout " + id + "\r\n" + players + "\r\nscene_" + id +
         "\r\nmap_" + id + "\r\n";
}

// Each test gets its own temporary folder. Level files go into its "levels" subfolder, and Read
// fills Levels from there.
class LevelFilesTest : public testing::Test {
 protected:
  std::string Folder() const { return Data.File("levels"); }
  // The folder is created before each write, so the first file of a test, or the first after
  // remove_all, can be written.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(Folder());
    WriteText(Folder() + "/" + name, text);
  }
  bool Read() { return ReadLevels(Levels, Folder()); }

  TTempFolder Data;
  TLevels Levels;
};

TEST_F(LevelFilesTest, ReadsEachFileIntoThePlaceItsNumberGives) {
  Write("b.rcl", LevelText("1", "ALongIdentifierX", "6"));
  Write("a.RCL", LevelText("2", "Second"));
  Write("notes.txt", "not a level");
  ASSERT_TRUE(Read());
  ASSERT_EQ(Levels.size(), 2u);
  // The stored identifier is cut to 12 characters: "ALongIdentifierX" becomes "ALongIdentif",
  // while the title and description keep the full text.
  EXPECT_EQ(Levels[0].Id, "ALongIdentif");  // the first 12 characters
  EXPECT_EQ(Levels[0].LevelTitle, "Title ALongIdentifierX");
  EXPECT_EQ(Levels[0].LevelDescription, "About ALongIdentifierX");
  EXPECT_EQ(Levels[0].MaxPlayers, 6);
  // Scene and terrain paths are the level folder, a slash, the name from the file and the
  // extension ".vsd" or ".map".
  EXPECT_EQ(Levels[0].SceneFile, Folder() + "/scene_ALongIdentifierX.vsd");
  EXPECT_EQ(Levels[0].TerrainFile, Folder() + "/map_ALongIdentifierX.map");
  EXPECT_EQ(Levels[1].Id, "Second");

  EXPECT_EQ(FindLevel(Levels, "Second"), 1);
  EXPECT_EQ(FindLevel(Levels, "second"), -1) << "letter case counts";
  // "ALongIdentifierY" finds place 0 because only its first 12 characters, "ALongIdentif", are
  // compared with the stored identifier.
  EXPECT_EQ(FindLevel(Levels, "ALongIdentifierY"), 0) << "only the first 12 characters count";
  EXPECT_EQ(FindLevel(Levels, "Third"), -1);
}

// Every case here must make the whole read return false, whether the fault is in the set of
// numbers (none, a duplicate, a gap, 0, negative, beyond the count) or inside one file (a
// non-numeric field, missing lines).
TEST_F(LevelFilesTest, NumbersOutsideTheFileCountAndDamagedFilesFailTheReading) {
  struct TCase {
    const char* Label;
    std::vector<std::string> Texts;
  };
  const TCase cases[] = {
      {"no level files", {}},
      {"two files of one number", {LevelText("1"), LevelText("2"), LevelText("2")}},
      {"a gap", {LevelText("1"), LevelText("3")}},
      {"a huge number", {LevelText("2000000000")}},
      {"number 0", {LevelText("0")}},
      {"a negative number", {LevelText("-5"), LevelText("1")}},
      {"a number that is no number", {LevelText("one")}},
      {"a player count that is no number", {LevelText("1", "L", "many")}},
      {"a short file", {"1\r\nL\r\nTitle\r\n"}},
  };
  for (const TCase& c : cases) {
    // The folder is emptied and made again for each case, so no file from an earlier case is read.
    // The "no level files" case then reads an existing but empty folder.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    for (size_t i = 0; i < c.Texts.size(); ++i) Write("level" + std::to_string(i) + ".rcl", c.Texts[i]);
    EXPECT_FALSE(Read()) << c.Label;
    // The list may not grow to a number found in a file: in the "a huge number" case, 2000000000
    // must not size the list beyond the single file.
    EXPECT_LE(Levels.size(), c.Texts.size()) << c.Label << ": nothing is allocated beyond the files";
  }
}

TEST_F(LevelFilesTest, ABadLevelFileIsReportedAndLeftOutAndTheOthersKeepTheirPlaces) {
  // A 600-byte block filled by a fixed formula, so the "random" file has the same content on every
  // run.
  std::string noise(600, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
  struct TCase {
    const char* Label;
    std::vector<std::pair<std::string, std::string>> Files;  // name, text
    std::vector<std::string> Ids;                            // by place; "" where nothing is read
    const char* Bad;                                         // the file reported
  };
  // Expected places: unreadable bytes in a.rcl leave place 0 empty while Reef and Bay keep places
  // 1 and 2. With a duplicate number, the earlier file b.rcl keeps place 1 and c.rcl is the one
  // reported. A number beyond the count leaves only Cove.
  const TCase cases[] = {
      {"random bytes", {{"a.rcl", noise}, {"b.rcl", LevelText("2", "Reef")}, {"c.rcl", LevelText("3", "Bay")}},
       {"", "Reef", "Bay"}, "a.rcl"},
      {"a number an earlier file has",
       {{"a.rcl", LevelText("1", "Cove")}, {"b.rcl", LevelText("2", "Reef")}, {"c.rcl", LevelText("2", "Bay")}},
       {"Cove", "Reef"}, "c.rcl"},
      {"a number beyond the file count", {{"a.rcl", LevelText("1", "Cove")}, {"b.rcl", LevelText("3", "Bay")}},
       {"Cove"}, "b.rcl"},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove_all(Folder());
    for (const auto& [name, text] : c.Files) Write(name, text);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Read()) << c.Label;
    const std::string message = testing::internal::GetCapturedStderr();
    std::vector<std::string> ids;
    // Unfilled places are written as "" so the list compares directly with Ids.
    for (const TLevel& level : Levels) ids.push_back(level.Filled ? level.Id : "");
    EXPECT_EQ(ids, c.Ids) << c.Label;
    const std::string report = std::string(c.Bad) + " is a bad level";
    EXPECT_NE(message.find(report), std::string::npos) << c.Label << ": " << message;
    // A second search, starting after the first report, must find nothing, so exactly one file is
    // reported as bad.
    EXPECT_EQ(message.find("is a bad level", message.find(report) + report.size()), std::string::npos)
        << c.Label << ": " << message;
    // An empty place holds no level, so the empty identifier finds nothing.
    EXPECT_EQ(FindLevel(Levels, ""), -1) << c.Label << ": an empty place is no level";
    // The last good level is still found at its own place, so the bad file did not shift the
    // others.
    EXPECT_EQ(FindLevel(Levels, c.Ids.back()), int32_t(c.Ids.size()) - 1) << c.Label;
  }
}

// Scene and terrain names must be plain file names. A dot inside a name such as "cove.v2" is
// allowed. Slashes, backslashes, a leading slash, "..", a name ending in ".." and an empty name
// all make the level bad.
TEST_F(LevelFilesTest, SceneAndTerrainNamesLeavingTheLevelFolderMakeABadLevelWithAMessage) {
  struct TCase {
    const char* Scene;
    const char* Terrain;
    bool Plain;
  };
  const TCase cases[] = {
      {"01_green_cove", "01_green_cove", true},
      {"cove.v2", "cove", true},
      {"../../etc/passwd", "cove", false},
      {"cove", "../cove", false},
      {"sub/cove", "cove", false},
      {"/tmp/cove", "cove", false},
      {"cove", "..\\..\\cove", false},
      {"cove", "a\\b", false},
      {"..", "cove", false},
      {"cove..", "cove", false},
      {"", "cove", false},
      {"cove", "", false},
  };
  for (const TCase& c : cases) {
    const std::string label = std::string(c.Scene) + " / " + c.Terrain;
    std::filesystem::remove_all(Folder());
    // This file uses bare LF line ends, unlike LevelText, so the reader must accept both line-end
    // styles.
    Write("level.rcl", std::string("1\nCove\nCove\nAbout\n4\n") + c.Scene + "\n" + c.Terrain + "\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read(), c.Plain) << label;
    const std::string message = testing::internal::GetCapturedStderr();
    if (c.Plain) {
      EXPECT_EQ(Levels[0].SceneFile, Folder() + "/" + c.Scene + ".vsd") << label;
      EXPECT_EQ(Levels[0].TerrainFile, Folder() + "/" + c.Terrain + ".map") << label;
      EXPECT_EQ(message, "") << label;
    } else {
      // The only file is bad, so no place is kept at all, and the message gives both the file and
      // the reason.
      EXPECT_TRUE(Levels.empty()) << label;
      EXPECT_NE(message.find("level.rcl is a bad level"), std::string::npos) << label << ": " << message;
      EXPECT_NE(message.find("no plain file name"), std::string::npos) << label << ": " << message;
    }
  }
}

// The four levels L1 to L4 allow 4, 6, 3 and 2 players.
TEST(CampaignTest, PlayerCountsAndMapListsSkipMapsThatNameNoLevel) {
  TLevels levels(4);
  const int players[] = {4, 6, 3, 2};
  for (size_t i = 0; i < levels.size(); ++i) {
    levels[i].Id = "L" + std::to_string(i + 1);
    levels[i].MaxPlayers = players[i];
  }
  TCampaign campaign{"Tour", {"L1", "Gone", "L2", "L3"}};
  // CampaignPlayers is the smallest MaxPlayers over the maps that name a level, skipping "Gone":
  // min(4, 6, 3) = 3. A campaign with no known map gives 0.
  EXPECT_EQ(CampaignPlayers(levels, campaign), 3);
  EXPECT_EQ(CampaignPlayers(levels, TCampaign{"Lost", {"Gone"}}), 0);

  // Playing goes from map to map, never to one that names no level.
  EXPECT_EQ(NextPlayableMap(levels, campaign, -1), 0);
  // From map 0, the next playable map skips "Gone" at index 1 and gives 2. Past the last map the
  // result is MapCount(), and a campaign of only unknown maps goes straight from -1 to its count,
  // 2.
  EXPECT_EQ(NextPlayableMap(levels, campaign, 0), 2);
  EXPECT_EQ(NextPlayableMap(levels, campaign, 3), campaign.MapCount());
  EXPECT_EQ(NextPlayableMap(levels, TCampaign{"Lost", {"Gone", "Gone"}}, -1), 2);

  // Adding appends the level's identifier; the unknown level "Nowhere" is not added. L4 allows 2
  // players, so the campaign minimum drops from 3 to 2.
  AddCampaignMap(levels, campaign, levels[3]);
  TLevel unknown;
  unknown.Id = "Nowhere";
  AddCampaignMap(levels, campaign, unknown);
  EXPECT_EQ(campaign.Maps, (std::vector<std::string>{"L1", "Gone", "L2", "L3", "L4"}));
  EXPECT_EQ(CampaignPlayers(levels, campaign), 2);

  // Index 1 ("Gone") is removed. Indices 9 and -1 are out of range and leave the list as it was.
  DeleteCampaignMap(campaign, 1);
  DeleteCampaignMap(campaign, 9);
  DeleteCampaignMap(campaign, -1);
  EXPECT_EQ(campaign.Maps, (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
  TCampaign single{"One", {"L1"}};
  DeleteCampaignMap(single, 0);
  // Deleting from an already empty campaign changes nothing.
  DeleteCampaignMap(single, 0);
  EXPECT_EQ(single.MapCount(), 0);
}

// The bytes of a campaign file: the count, then per campaign its name field,
// map count and 13-byte map fields.
std::vector<uint8_t> CampaignBytes(int32_t count, const std::string& name, int32_t maps,
                                   const std::vector<std::string>& ids) {
  // Counts are written as given and are not taken from ids, so a test can make them disagree with
  // the bytes that follow.
  TMemoryDStream stream;
  WriteInt32(stream, count);
  // The name field is 32 bytes: a length byte, then the characters, then zero padding.
  std::vector<uint8_t> nameField(32, 0);
  nameField[0] = uint8_t(name.size());
  std::copy(name.begin(), name.end(), nameField.begin() + 1);
  stream.Write(nameField.data(), 32);
  WriteInt32(stream, maps);
  for (const std::string& id : ids) {
    // Each map field is 13 bytes: a length byte, then up to 12 characters, then zero padding.
    std::vector<uint8_t> field(13, 0);
    field[0] = uint8_t(id.size());
    std::copy(id.begin(), id.end(), field.begin() + 1);
    stream.Write(field.data(), 13);
  }
  return stream.Bytes();
}

TEST(CampaignFileTest, WrittenCampaignsReadBackTheSame) {
  TTempFolder folder;
  const std::string file = folder.File("campaigns.dat");
  const TCampaigns campaigns = {{"Islands", {"L1", "L2", "TwelveChars1"}}, {"Empty", {}}, {"Again", {"L2"}}};
  ASSERT_EQ(WriteCampaigns(campaigns, file), kStatusOk);
  // Expected size: a 4-byte count, 36 bytes per campaign (a 32-byte name and a 4-byte map count)
  // and 13 bytes per map. With 3 + 0 + 1 maps this is 4 + 108 + 52 = 164.
  EXPECT_EQ(ReadFileBytes(file).size(), 4u + 3 * 36 + 4 * 13);
  // The list starts with a stale entry, showing that reading replaces the list rather than
  // appending to it.
  TCampaigns read = {{"stale", {}}};
  ASSERT_EQ(ReadCampaigns(read, file), kStatusOk);
  ASSERT_EQ(read.size(), campaigns.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].CampaignName, campaigns[i].CampaignName);
    EXPECT_EQ(read[i].Maps, campaigns[i].Maps);
  }
  // A missing file is no error: the status is kStatusOk and the list is emptied.
  EXPECT_EQ(ReadCampaigns(read, folder.File("missing.dat")), kStatusOk);
  EXPECT_TRUE(read.empty()) << "a missing file leaves the list empty";
  // Writing into a folder that does not exist gives kStatusWriteFailed.
  EXPECT_EQ(WriteCampaigns(campaigns, folder.File("no/such/folder/campaigns.dat")), kStatusWriteFailed);
}

TEST(CampaignFileTest, DamagedFilesGiveAnEmptyList) {
  const std::vector<uint8_t> good = CampaignBytes(1, "Tour", 2, {"L1", "L2"});
  struct TCase {
    const char* Label;
    std::vector<uint8_t> Bytes;
  };
  std::vector<uint8_t> longId = good;
  // Offset 4 + 32 + 4 = 40 is the length byte of the first map field. The value 13 is more than
  // the 12 characters such a field holds.
  longId[4 + 32 + 4] = 13;  // the first map's length byte
  std::vector<uint8_t> longName = good;
  // Offset 4 is the length byte of the name. The value 32 is more than the 31 characters left in
  // the 32-byte field.
  longName[4] = 32;
  const TCase cases[] = {
      {"truncated in a map", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"truncated in the count", std::vector<uint8_t>(good.begin(), good.begin() + 2)},
      {"more campaigns than bytes", CampaignBytes(1000000000, "Tour", 2, {"L1", "L2"})},
      {"a negative campaign count", CampaignBytes(-1, "Tour", 0, {})},
      {"a map count beyond the bytes left", CampaignBytes(1, "Tour", 2000000000, {"L1"})},
      {"a negative map count", CampaignBytes(1, "Tour", -3, {})},
      {"an identifier longer than 12", longId},
      {"a name longer than 31", longName},
  };
  TTempFolder folder;
  const std::string file = folder.File("campaigns.dat");
  for (const TCase& c : cases) {
    WriteFileBytes(file, c.Bytes);
    // Even on failure, the stale entry must be gone and the list left empty.
    TCampaigns read = {{"stale", {}}};
    EXPECT_EQ(ReadCampaigns(read, file), kStatusReadFailed) << c.Label;
    EXPECT_TRUE(read.empty()) << c.Label;
  }
}

TEST(CampaignFileTest, ADamagedFileIsKeptAsideBeforeANewOneIsWritten) {
  TTempFolder folder;
  const std::string file = folder.File("campaigns.dat");
  // This file claims 3 campaigns and 2 maps but holds only one map, so reading it fails.
  const std::vector<uint8_t> damaged = CampaignBytes(3, "Tour", 2, {"L1"});
  WriteFileBytes(file, damaged);
  TCampaigns read;
  ASSERT_EQ(ReadCampaigns(read, file), kStatusReadFailed);
  ASSERT_EQ(WriteCampaigns({{"New", {"L2"}}}, file), kStatusOk);
  // Before the new file is written, the damaged file is kept byte for byte under the name plus
  // ".bad".
  EXPECT_EQ(ReadFileBytes(file + ".bad"), damaged);
  ASSERT_EQ(ReadCampaigns(read, file), kStatusOk);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].CampaignName, "New");

  // A file that reads well is simply replaced; the kept one stays as it was.
  ASSERT_EQ(WriteCampaigns({}, file), kStatusOk);
  // Writing over a file that reads well leaves the earlier ".bad" copy unchanged.
  EXPECT_EQ(ReadFileBytes(file + ".bad"), damaged);
  ASSERT_EQ(ReadCampaigns(read, file), kStatusOk);
  EXPECT_TRUE(read.empty());
}

}  // namespace
