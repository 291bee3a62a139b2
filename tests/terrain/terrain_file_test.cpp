/*
 * Checks how THCNMap saves and loads terrain files: a saved map reads back equal, loading resizes
 * every per-cell array, damaged or missing files leave the map untouched, and trailing bytes are
 * ignored. TerrainBytes builds raw files by hand so that each header field can be broken on its
 * own, and the fixture writes them to level.map in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "basics/temp_folder.h"
#include "engine/heightmap/terrain_file.h"
#include "terrain/map_fixture.h"

namespace {

// Header: "MAP:" magic, byte 4 set to 2 and byte 6 set to 4 (the "version" and "bytes per cell"
// cases below break these), then width at bytes 16 and 17 and depth at bytes 18 and 19. After the
// header come wordCount 4-byte words, each holding the same value.
std::vector<uint8_t> TerrainBytes(uint16_t width, uint16_t depth, size_t wordCount, uint32_t word = 0x05001041) {
  std::vector<uint8_t> bytes(kTerrainHeaderBytes + wordCount * 4);
  std::memcpy(bytes.data(), "MAP:", 4);
  bytes[4] = 2;
  bytes[6] = 4;
  bytes[16] = uint8_t(width);
  bytes[17] = uint8_t(width >> 8);
  bytes[18] = uint8_t(depth);
  bytes[19] = uint8_t(depth >> 8);
  // Each word is stored lowest byte first.
  for (size_t i = 0; i < wordCount; ++i)
    for (int b = 0; b < 4; ++b) bytes[kTerrainHeaderBytes + i * 4 + size_t(b)] = uint8_t(word >> (8 * b));
  return bytes;
}

class TerrainFile : public ::testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& bytes) {
    const std::string name = Folder.File("level.map");
    WriteFileBytes(name, bytes);
    return name;
  }
  TTempFolder Folder;
};

TEST_F(TerrainFile, ASavedMapReadsBackEqual) {
  THCNMap map(16, 8, 256);
  FillMap(map, [](int32_t x, int32_t z) { return uint32_t(x * 7 + z * 3); }, 11, 22, 33, 44);
  map.SetCellBaseColor(3, 2, 4, 8, 12, 16);
  const TLight sun = Sun({1, -1, 0});
  map.SetLight(0x606060, {&sun, 1});
  map.RelightAll();  // lit colours must not leak into the file
  const std::string name = Folder.File("saved.map");
  ASSERT_TRUE(map.SaveToFile(name));
  // 16 * 8 cells at 4 bytes each gives 512 bytes after the header.
  EXPECT_EQ(ReadFileBytes(name).size(), size_t(kTerrainHeaderBytes + 16 * 8 * 4));

  // Starts at 4 x 4, so loading must also resize the map to 16 x 8.
  THCNMap loaded(4, 4, 256);
  ASSERT_TRUE(loaded.LoadFromFile(name));
  EXPECT_EQ(loaded.ToImage().Words, map.ToImage().Words);
  // The file stores the height byte 5 * 7 + 3 * 3 = 44, and it reads back scaled by 64 as 2816.
  EXPECT_EQ(loaded.GetCellHeight(5, 3), (5 * 7 + 3 * 3) * 64);
  int32_t a, r, g, b;
  loaded.GetCellBaseColor(3, 2, a, r, g, b);
  EXPECT_EQ((std::array{a, r, g, b}), (std::array{4, 8, 12, 16}));
  // Saving into a folder that does not exist fails rather than creating the folder.
  EXPECT_FALSE(map.SaveToFile(Folder.File("missing/saved.map")));
}

TEST_F(TerrainFile, LoadingOtherDimensionsResizesEveryArray) {
  THCNMap map(8, 8, 128);
  ASSERT_TRUE(map.LoadFromFile(Write(TerrainBytes(32, 4, 32 * 4))));
  EXPECT_EQ(map.Width, 32);
  EXPECT_EQ(map.Depth, 4);
  // 32 is 1 << 5, and cell indices are x + (z << WidthShift).
  EXPECT_EQ(map.WidthShift, 5);
  // CellSize stays at the constructor's 128, so the file does not change it.
  EXPECT_EQ(map.CellSize, 128);
  EXPECT_EQ(map.HalfWidth, 32 * 128 / 2);
  EXPECT_EQ(map.RelightBudget, 16 * 32);
  // Every per-cell array must have 32 * 4 = 128 entries.
  for (size_t size : {map.Cells.size(), map.MapWords.size(), map.LitMap.size()}) EXPECT_EQ(size, 128u);
  // RowStates has one entry per row.
  EXPECT_EQ(map.RowStates.size(), 4u);
  EXPECT_EQ(map.MapWords[127], 0x05001041u);
  EXPECT_EQ(map.LitMap[127], 0x05001041u);
  EXPECT_EQ(map.Cells[127].BaseColor(), 0x001041u);
  EXPECT_EQ(map.GetCellHeight(31, 3), 5 * 64);
}

TEST_F(TerrainFile, DamagedFilesLeaveTheMapAsItWas) {
  struct Case {
    const char* What;
    std::vector<uint8_t> Bytes;
  };
  auto withByte = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const Case cases[] = {
      {"width 0", TerrainBytes(0, 4, 0)},
      {"width 3", TerrainBytes(3, 4, 12)},
      {"width 60000", TerrainBytes(60000, 1, 60000)},
      {"depth 8192", TerrainBytes(1, 8192, 8192)},
      {"bad magic", withByte(TerrainBytes(4, 4, 16), 0, 'N')},
      {"version 0", withByte(TerrainBytes(4, 4, 16), 4, 0)},
      {"bytes per cell 0", withByte(TerrainBytes(4, 4, 16), 6, 0)},
      {"one word short", TerrainBytes(4, 4, 15)},
      {"header only", TerrainBytes(4, 4, 0)},
      {"short header", std::vector<uint8_t>(10, 0)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    THCNMap map(8, 2, 256);
    FillMap(map, [](int32_t x, int32_t) { return uint32_t(x); });
    // A snapshot taken before the failed load, to prove the load changed no words.
    const auto words = map.MapWords;
    EXPECT_FALSE(map.LoadFromFile(Write(c.Bytes)));
    EXPECT_EQ(map.Width, 8);
    EXPECT_EQ(map.Depth, 2);
    EXPECT_EQ(map.Cells.size(), 16u);
    EXPECT_EQ(map.MapWords, words);
  }
  THCNMap map(8, 2, 256);
  EXPECT_FALSE(map.LoadFromFile(Folder.File("absent.map")));
  // A folder path is refused just like a missing file.
  EXPECT_FALSE(map.LoadFromFile(Folder.Path().string()));  // a folder
}

TEST_F(TerrainFile, ExtraBytesAfterTheWordsAreIgnored) {
  std::vector<uint8_t> bytes = TerrainBytes(2, 2, 4);
  // Seven bytes of 0xEE follow the four words.
  bytes.resize(bytes.size() + 7, 0xEE);
  THCNMap map(2, 2, 256);
  EXPECT_TRUE(map.LoadFromFile(Write(bytes)));
}

}  // namespace
